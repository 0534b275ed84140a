/*
 * Runs the two dialogues that copy procedures out of and into a dictionary. Both entry points go
 * through run_port_program, which builds a PortProgram, calls portinit and then the dialogue it
 * was given. portinit has to come first, because it opens the dictionary that both dialogues read.
 * Each dialogue asks for a directory, offers a pick list and hands the chosen records to the
 * functions of procedures.h. Esc in the list leads back to the directory prompt, and Esc there
 * ends the dialogue.
 */
#include "addon/port/port.h"

#include "addon/library/options.h"
#include "addon/library/paths.h"
#include "addon/library/query_config.h"
#include "addon/port/procedures.h"
#include "addon/screens/input_loop.h"
#include "addon/screens/pick_list.h"
#include "addon/screens/terminal_id.h"

namespace qta::addon {
namespace {

// The screens of the library portzr.
namespace portzr {
constexpr int export_title = 0;
constexpr int key_guide = 1;
constexpr int directory_input = 2;
constexpr int exported_name = 3;
constexpr int imported_name = 4;
constexpr int export_directory_advice = 5;
constexpr int export_list_advice = 7;
constexpr int press_a_key = 8;
constexpr int end_of_list = 9;
constexpr int more_in_list = 10;
constexpr int exporting = 11;
constexpr int import_title = 12;
constexpr int import_directory_advice = 13;
constexpr int import_list_advice = 14;
constexpr int importing = 15;
constexpr int replace_menu = 16;
constexpr int no_procedures = 17;
constexpr int export_list_help = 19;
constexpr int import_list_help = 20;
constexpr int no_transfer_file = 23;
constexpr int file_error = 32;
constexpr int terminal_id_input = 40;
}  // namespace portzr

constexpr std::string_view version = "2.01";
// The value that ask_choice must return from replace_menu before an existing procedure is
// overwritten.
constexpr int replace_option = 1;
constexpr PickLayout procedure_layout{2, 41, 39, 37, portzr::more_in_list, portzr::end_of_list};

class PortProgram {
 public:
  // A dictionary named in the arguments takes precedence over the master dictionary. Its files are
  // opened later, by openmaster().
  PortProgram(Station& station, const Arguments& arguments)
      : station_(station),
        screens_(station, "portzr", {}),
        dictionary_(station, first_option(arguments, Option::dictionary).value_or(master_dictionary_name)) {}

  // False when the user leaves at the terminal prompt.
  bool portinit(const Arguments& arguments, int title_screen) {
    screens_.display().cls();
    const auto terminal_id = Get_Term_Id(station_, arguments, screens_, portzr::terminal_id_input);
    if (!terminal_id) return false;
    openmaster();
    // The display type is known only after the terminal's configuration is loaded. The screen is
    // therefore cleared a second time, so that nothing drawn under the earlier type stays beside
    // the title.
    screens_.display().set_type(Load_Config(station_, *terminal_id, IE_PORTSTART).display_mode());
    screens_.display().cls();
    screens_.showinput(title_screen, version);
    screens_.showscreen(portzr::key_guide);
    return true;
  }

  void run_export() {
    for (;;) {
      // Read again on each round, so the list offered after a return to the directory prompt
      // matches the dictionary at that moment.
      const std::vector<ProcRecord> procedures = live_procedures(dictionary_);
      if (procedures.empty()) return tell(portzr::no_procedures);
      const auto directory = askpath(portzr::export_directory_advice);
      if (!directory) return;
      const auto chosen = pickprocs(procedures, portzr::export_list_advice, portzr::export_list_help);
      // An empty choice, as after Esc, falls through to the directory prompt again.
      if (!chosen.empty()) return export_all(chosen, *directory);
    }
  }

  void run_import() {
    while (const auto directory = askpath(portzr::import_directory_advice)) {
      const std::vector<ProcRecord> procedures = transferred_procedures(station_.files(), *directory);
      // Unlike an empty dictionary in run_export, this does not end the dialogue: the user can
      // change the disk or name another directory. A missing transfer file and one without
      // procedures get the same message.
      if (procedures.empty()) {
        tell(portzr::no_transfer_file);
        continue;
      }
      const auto chosen = pickprocs(procedures, portzr::import_list_advice, portzr::import_list_help);
      // With nothing chosen this loop does nothing, and the directory is asked for again.
      for (const ProcRecord& procedure : chosen) import_one(procedure, *directory);
      if (!chosen.empty()) return;
    }
  }

 private:
  void openmaster() {
    // Records and index are opened and checked one after the other, so that the message can name
    // the file that failed.
    const DosError records_error = dictionary_.locate_and_open_records();
    if (failed(records_error)) refuse(dictionary_.record_name(), records_error);
    const DosError index_error = dictionary_.open_index();
    if (failed(index_error)) refuse(dictionary_.index_name(), index_error);
  }

  // The user sees the file name and its error first; the internal error then ends the start-up.
  [[noreturn]] void refuse(const std::string& name, DosError error) {
    show_file_error(screens_, portzr::file_error, portzr::press_a_key, name, error);
    interror(IE_PORTSTART, RC_NOOPEN);
  }

  void tell(int message_screen) {
    screens_.showscreen(message_screen);
    screens_.wait_on(portzr::press_a_key);
  }

  // The text is trimmed, brought into directory form and capitals, and shown again, so the user
  // sees the path that is really used. Callers join file names directly to the result. Esc gives
  // nothing.
  std::optional<std::string> askpath(int advice_screen) {
    screens_.showscreen(advice_screen);
    const auto text = getinput(screens_, portzr::directory_input, "A:");
    if (!text) return std::nullopt;
    std::string directory = capitals(as_directory(trimmed(*text)));
    screens_.showinput(portzr::directory_input, directory);
    return directory;
  }

  // Empty after Esc.
  std::vector<ProcRecord> pickprocs(const std::vector<ProcRecord>& procedures, int advice_screen,
                                    int help_screen) {
    PickList list;
    // Each entry carries its place in `procedures` as its order. That number, not the displayed
    // text, leads from a marked entry back to its record, so `procedures` must not change while
    // the list is in use.
    for (int place = 0; place < std::ssize(procedures); ++place) {
      listadd(list, procentry(procedures[place]), place);
    }
    screens_.showscreen(advice_screen);
    std::vector<ProcRecord> chosen;
    if (!picklist(screens_, list, procedure_layout, help_screen, PickMode::several)) return chosen;
    for (const PickNode& entry : marked_entries(list)) chosen.push_back(procedures[entry.order]);
    return chosen;
  }

  void export_all(const std::vector<ProcRecord>& procedures, const std::string& directory) {
    screens_.showscreen(portzr::exporting);
    // The copies and the list stay temporary until finish(). If that is not reached, the
    // destructors delete them and the old transfer file remains.
    ProcedureExport transfer(station_, dictionary_, directory);
    for (const ProcRecord& procedure : procedures) {
      screens_.showinput(portzr::exported_name, procentry(procedure));
      transfer.add(procedure);
    }
    transfer.finish();
  }

  void import_one(const ProcRecord& procedure, const std::string& directory) {
    screens_.showscreen(portzr::importing);
    screens_.showinput(portzr::imported_name, procentry(procedure));
    // A match has the same view number and name. It is replaced only on the explicit menu choice:
    // Esc gives an empty optional, which is unequal to 1 and so leaves the procedure as it was.
    const auto existing = findproc(dictionary_, procedure);
    if (!existing) {
      addproc(station_, dictionary_, directory, procedure);
    } else if (ask_choice(screens_, portzr::replace_menu) == replace_option) {
      replace_procedure(station_, dictionary_, directory, procedure, *existing);
    }
  }

  Station& station_;
  ScreenLibrary screens_;
  Dictionary dictionary_;
};

// `dialogue` is a member of PortProgram, so both programs share one start-up and one way of
// reporting errors. Leaving at the terminal prompt skips the dialogue and still returns 0.
int run_port_program(Station& station, const Arguments& arguments, int title_screen,
                     void (PortProgram::*dialogue)()) {
  return run_reporting_errors(station, ReportForm::port, [&] {
    PortProgram program(station, arguments);
    if (program.portinit(arguments, title_screen)) (program.*dialogue)();
    return 0;
  });
}

}  // namespace

int portout_main(Station& station, const Arguments& arguments) {
  return run_port_program(station, arguments, portzr::export_title, &PortProgram::run_export);
}

int portin_main(Station& station, const Arguments& arguments) {
  return run_port_program(station, arguments, portzr::import_title, &PortProgram::run_import);
}

}  // namespace qta::addon
