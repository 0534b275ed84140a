/*
 * Edits the printer digit of each of the module's seven reports for this terminal. The record is
 * locked, read, edited on a copy of its digits, then read again and rewritten with the new digits.
 * Leaving the screen changes nothing and still counts as success.
 */
#include "apps/po/printer_assignments.h"

#include "apps/common/file_change.h"
#include "apps/common/options_locks.h"
#include "apps/common/printer_choice.h"
#include "apps/po/options_screen.h"
#include "runtime/messages.h"

namespace qta::po {
namespace {

// A digit for each of the module's reports.
using Assignments = Text<7>;

bool is_usable(Runtime& rt, char digit) {
  const PrinterNumber number = check_printer_number(rt.common.printer_table, digit);
  if (number == PrinterNumber::out_of_range) rt_message(rt, coded(2));
  if (number == PrinterNumber::not_set_up) {
    rt_message(rt, std::string("Invalid printer number. \rPrinter number ") + digit + " is not set up.");
  }
  return number == PrinterNumber::valid;
}

std::optional<char> pick_beside(Runtime& rt, int field) {
  MenuDefinition definition = "04Y00031~~36~~7901~~< Select Printer >";
  // The menu moves down with the field: top is 4 for field 1 and 10 for field 7.
  definition.top = field + 3;
  return pick_printer(rt, definition, " ", "<000>");
}

bool edit(Runtime& rt, Assignments& digits) {
  const Assignments offered = digits;
  const auto field_left = [&](FormEditor& form, Input input) {
    char& digit = digits[input.field - 1];
    if (input.key == key::f2) {
      if (const std::optional<char> chosen = pick_beside(rt, input.field)) {
        digit = *chosen;
        // Goes to the next field and wraps at the end: with seven fields, 3 leads to 4 and 7 leads
        // to 1.
        form.go_to(input.field % form.field_count() + 1);
      }
      return false;
    }
    // F10 passes an untouched digit, or a terminal without printers would have no way out.
    if (input.key == key::f10 && digit == offered[input.field - 1]) return true;
    // A digit that cannot be used keeps the cursor in its field, whichever key was pressed.
    if (!is_usable(rt, digit)) return false;
    form.move_on();
    return input.key == key::f10;
  };
  const OptionsScreen screen{
      "[CM0307L]PRINTER ASSIGNMENTS:"
      "[RRM0002]Control Reports...............:"
      "[RM0002]Print Purchase Orders.........:"
      "[RM0002]Receiving Check List..........:"
      "[RM0002]P/O Status Report.............:"
      "[RM0002]Open P/O Report...............:"
      "[RM0002]On-Order Report...............:"
      "[RM0002]Inventory Items To Order......:<>",
      "{!2 0}[H]<A053401021A063401021A073401021A083401021A093401021A103401021A113401021",
      {digits[0], digits[1], digits[2], digits[3], digits[4], digits[5], digits[6]},
      field_left};
  return screen.accepted(rt);
}

}  // namespace

bool assign_printers(const Purchasing& module) {
  Runtime& rt = module.rt;
  // Held until the function returns, so that the lock covers both the editing and the rewrite. The
  // installation takes no lock.
  const std::optional<HeldPrinters> held =
      being_installed(rt, Module::po) ? std::nullopt : LOCKOPTREC(rt, module.printers);
  // An empty value can mean the installation or a refused lock, hence the second test. A refusal
  // just ends the item and is not reported as a failure.
  if (!held && !being_installed(rt, Module::po)) return true;

  std::optional<Row<ModulePrinterRecord>> record = read_order_printers(module.printers);
  if (!record) return false;
  Assignments digits(record->report_printers);
  if (!edit(rt, digits)) return true;

  // Read afresh, so that the rewrite carries the record as the file has it now, apart from the
  // digits.
  record = read_order_printers(module.printers);
  if (!record) return false;
  // Only the first seven characters are replaced; whatever follows them in the field is kept.
  record->report_printers = digits.str() + slice(record->report_printers, digits.size());
  FileChange::make(rt, [&](FileChange& change) { change.rewrite(module.printers, *record); });
  return true;
}

}  // namespace qta::po
