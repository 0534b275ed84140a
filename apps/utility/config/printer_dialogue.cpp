/*
 * Lets the user view, change, add and delete the printers of one PrinterSetup. PrinterDialogue
 * alternates between ask_number, which shows the overview and takes a printer number, and
 * maintain, which handles that printer until it is stored, deleted or given up. Editing happens in
 * a PrinterDraft, so the setup changes only when the draft is accepted or a deletion is confirmed.
 * PrinterDraft::check judges the fields, and the dialogue shows the message it names.
 */
#include "apps/utility/config/printer_dialogue.h"

#include "apps/common/form_editor.h"
#include "apps/utility/config/printer_draft.h"
#include "runtime/lookup.h"
#include "runtime/messages.h"
#include "runtime/report_destination.h"

namespace qta::config {
namespace {

const std::string labels =
    "[M0201KLM0205]Printer #1 Name.:[M0055]Output Device.:[RM0005]"
    "Printer #2 Name.:[M0055]Output Device.:[RM0005]"
    "Printer #3 Name.:[M0055]Output Device.:[RM0005]"
    "Printer #4 Name.:[M0055]Output Device.:[RRM0020]"
    "Enter Printer Number.:[RM0001]" +
    std::string(76, '-') +
    "[RRM0001]"
    "Printer Name....:[RM0001]"
    "Printer Port....:[RM0001]"
    "Timeout.........:[RM0001]"
    "Top of Form ....:[RM0001]"
    "Page Type (C/S).:[RM0001]"
    "Page Length.....:[RM0001]"
    "Expand Code.....:[RM0001]"
    "Compress Code...:[RM0001]Setup Code......:[M1050]"
    "Communications Information[RM0050](Serial Printers Only)[RM0050]"
    "Baud Rate.......:[RM0050]"
    "Parity..........:[RM0050]"
    "Data Bits.......:[RM0050]"
    "Stop Bits.......:[RRRRRM0020]"
    "Accept (Y/N)..:<>";
const std::string overview_fields = "<C022330C027104C032330C037104C042330C047104C052330C057104!";
// Has fourteen fields in the order of variables_of, as has display_fields. A field added or moved
// in one place has to follow in the other two, and in PrinterField, to which the form's field
// numbers are cast.
const std::string edit_fields =
    "{  80}<A{!2 80}101830210C{!2 80}111804211N121803212C{!  80}131803213C{!  80}141801220N151803214"
    "C{!  80}161824215C{!  80}171824216C{!  80}181845217C{!  80}191845217N{!  80}126804218C{!  80}136801219"
    "C{!  80}146801219C{!  80}156801219>";
const std::string display_fields =
    "<A101830C111804N121803C131803C141801N151803C161824C171824C181845C191845N126804C136801C146801C156801!";

// Gives the form access to the draft itself, so what is typed is there for check to read. The
// codes are edited through the draft's text copies, not through the entry.
FormVariables variables_of(PrinterDraft& draft) {
  PrinterEntry& entry = draft.entry;
  return {entry.printer_name,     entry.printer_port,      entry.timeout_seconds, draft.tof_text,
          entry.page_type,        entry.page_length,       draft.expand_text,     draft.compress_text,
          draft.setup_first_half, draft.setup_second_half, entry.baud_rate,       entry.parity,
          entry.data_bits,        entry.stop_bits};
}

// Lists only ports with an address. The table holds COM1 to COM4 at 0 to 3 and LPT1 to LPT4 at 4
// to 7, so with addresses at 1 and 4 alone the items are LPT1 and then COM2.
MenuItems device_items(const PortAddresses& ports) {
  MenuItems items;
  for (auto [first, name, kind] :
       {std::tuple{4, " LPT", " - Parallel Port "}, {0, " COM", " - Serial Port "}}) {
    for (int number = 1; number <= 4; ++number) {
      if (ports.at(first + number - 1))
        items.push_back(name + std::to_string(number) + kind + std::to_string(number) + " ");
    }
  }
  return items;
}

// Works on the caller's setup and models by reference, so both have to outlive it. The port
// addresses are read once, at construction.
class PrinterDialogue {
 public:
  PrinterDialogue(Runtime& rt, PrinterSetup& setup, const Table<SupportedPrinterRecord>& models)
      : rt_(rt), setup_(setup), models_(models), ports_(rt_ports(rt)) {}

  void run() {
    while (const std::optional<int> number = ask_number()) maintain(*number);
  }

 private:
  // Nothing at F10.
  std::optional<int> ask_number() {
    // Drawn again for each question, since maintain may have changed the names and used the lower
    // part of the screen.
    rt_show(rt_, labels);
    FormVariables overview;
    for (PrinterEntry& printer : setup_.printers)
      overview.insert(overview.end(), {printer.printer_name, printer.printer_port});
    rt_show_fields(rt_, overview_fields, overview);

    // One more than the printers in use, so that the next free slot can be filled: with two
    // printers 1 to 3 are allowed, with four 1 to 4. This needs the used slots to stand together
    // at the front, which delete_printer keeps up.
    const int highest = std::min<int>(setup_.printer_count() + 1, setup_.printers.size());
    for (;;) {
      int number = 1;
      const Input input = rt_inputint(rt_, "[H]<N{   0}074302209>", number);
      if (input.key == key::f10) return std::nullopt;
      if (!input.accepted()) continue;
      if (number >= 1 && number <= highest) return number;
      rt_message(rt_, coded(13));
    }
  }

  // An empty slot goes straight to the form, and F8 there leaves it empty. Otherwise the printer
  // is shown first, and N opens the form.
  void maintain(int number) {
    PrinterEntry& stored = setup_.printers.at(number - 1);
    PrinterDraft draft(stored);
    if (!stored.in_use() && !edit(draft)) return;
    for (;;) {
      rt_show_fields(rt_, display_fields, variables_of(draft));
      const Answer accept = rt_inputyn(rt_, "[H]<Y{ 58 }203601224>", true);
      if (accept.key == key::f5) {
        // A refused deletion falls through to the next round, which shows the draft again with its
        // changes intact.
        if (accept.value && confirm_deletion(number)) return delete_printer(setup_.printers, number);
      } else if (accept.yes()) {
        stored = draft.packed();
        return;
      } else if (!accept.no() || !edit(draft)) {
        // Reached when the question is left without an answer, or when F8 undoes the edit; either
        // way the draft is dropped and the stored printer stays as it was.
        return;
      }
    }
  }

  // False when the changes are undone.
  bool edit(PrinterDraft& draft) {
    // Set before the form is built, so that a new printer starts with a valid page type.
    if (draft.entry.page_type == ' ') draft.entry.page_type = 'C';
    FormEditor form(rt_, edit_fields, variables_of(draft));
    const auto passes = [&](int field) {
      const std::optional<int> message = draft.check(static_cast<PrinterField>(field), ports_);
      if (message) rt_message(rt_, coded(*message));
      return !message;
    };
    for (;;) {
      const Input input = form.run();
      // The draft is not restored here, because maintain drops it when this returns false.
      if (input.key == key::f8) return false;
      if (input.key == key::f10) {
        if (form.all_pass(passes)) return true;
      } else if (!offer_list(draft, input) && passes(input.field)) {
        form.move_on();
      }
    }
  }

  // The name and the port have lists, which F2 opens, and so does leaving the field empty.
  bool offer_list(PrinterDraft& draft, const Input& input) {
    const auto field = static_cast<PrinterField>(input.field);
    const bool asked = input.key == key::f2;
    if (field == PrinterField::name && (asked || draft.entry.printer_name.blank())) {
      // The search starts from the first five characters typed, in capitals.
      const Lookup lookup{"04Y00031093120780110< Select Printer >", key_and_text(1, 5, 7, 30),
                          capitals(slice(draft.entry.printer_name, 0, 5))};
      // Leaving the list gives no model, and the draft stays unchanged.
      if (const auto model = models_.fetch(rt_lookup(rt_, models_, lookup))) draft.copy_model(*model);
      return true;
    }
    if (field == PrinterField::port && (asked || draft.entry.printer_port.blank())) {
      choose_port(draft.entry.printer_port);
      return true;
    }
    return false;
  }

  void choose_port(Text<4>& port) {
    const MenuItems items = device_items(ports_);
    // The same message number as absent_port in the draft's checks.
    if (items.empty()) return static_cast<void>(rt_message(rt_, coded(43)));
    MenuDefinition definition =
        items.size() < 5 ? "04Y000311124@@5601@@< Select Device >" : "04Y000311220@@7902@@< Select Device >";
    definition.fit_height(items.size());
    const int choice = choose_from(rt_, definition, items);
    // Dropping the leading blank puts the port's name first, as in "LPT1 - Parallel Port 1 ".
    if (choice != list_result::escape) port = items.at(choice - 1).substr(1);
  }

  bool confirm_deletion(int number) {
    // True when no other printer is in use. The only stored printer gives 1 == 1 and is refused,
    // as is a new one in an empty table with 0 == 0; a new one beside a stored printer gives 1 ==
    // 0 and may go.
    if (setup_.printer_count() == (setup_.printers.at(number - 1).in_use() ? 1 : 0)) {
      rt_message(rt_, "This printer is the only defined for your system.  It cannot be deleted.");
      return false;
    }
    const Answer answer =
        rt_inputyn(rt_, "[M2040H]Delete Printer " + std::to_string(number) + " (Y/N)..:<Y006701225>", false);
    rt_show(rt_, "[M2040K]<>");
    return answer.yes();
  }

  Runtime& rt_;
  PrinterSetup& setup_;
  const Table<SupportedPrinterRecord>& models_;
  PortAddresses ports_;
};

}  // namespace

void PRINTERSETUP(Runtime& rt, PrinterSetup& setup, const Table<SupportedPrinterRecord>& models) {
  rt_fkeys(rt, "5 F5 - Delete|8 F8 - UnDo|0 F10 - Done");
  rt_show(rt, "[M0101KL]<>");
  PrinterDialogue(rt, setup, models).run();
  rt_show(rt, "[CL]<>");
}

}  // namespace qta::config
