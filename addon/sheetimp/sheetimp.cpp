/*
 * Starts the worksheet import program, gets its dictionary ready and runs the main menu. The
 * record file is opened or created first, then the index is opened or rebuilt, and only then are
 * the terminal, its configuration and the keywords loaded. Import and removal share one
 * Definitions object over the same dictionary and reorganiser. A dictionary in use elsewhere ends
 * the program with a message and result 0, while other file errors go through interror.
 */
#include "addon/sheetimp/sheetimp.h"

#include "addon/library/file_access.h"
#include "addon/library/options.h"
#include "addon/library/query_config.h"
#include "addon/screens/input_loop.h"
#include "addon/screens/terminal_id.h"
#include "addon/sheetimp/actions.h"
#include "addon/sheetimp/screen_numbers.h"

namespace qta::addon {
namespace {

constexpr std::string_view version = "2.04";
constexpr std::size_t new_record_file_size = 512;
constexpr int import_option = 0;
constexpr int removal_option = 1;

// Either error means that the record file does not exist yet, which leads to a new dictionary and
// not to a failure.
bool is_missing(DosError error) {
  return error == DosError::file_not_found || error == DosError::path_not_found;
}

void ddcreate(FileSystem& files, Dictionary& dictionary) {
  // The index goes first: one left over from another record file must never be taken for this one's.
  if (failed(write_file(files, dictionary.index_name(), DdIndex().bytes())) ||
      failed(write_file(files, dictionary.record_name(), std::string(new_record_file_size, end_mark)))) {
    interror(IE_DDFILES, RC_NOCREATE);
  }
  dictionary.reopen();
}

// Never returns, so its callers may go on as if the file were open.
[[noreturn]] void refuse_dictionary(ScreenLibrary& screens, const std::string& name, DosError error) {
  show_file_error(screens, setupzr::file_error, setupzr::press_a_key, name.substr(0, 30), error);
  interror(IE_DDFILES, RC_NOOPEN);
}

// One worksheet import at a time changes a dictionary: false when another one has it.
bool open_records(FileSystem& files, ScreenLibrary& screens, Dictionary& dictionary) {
  const DosError records_error = dictionary.locate_and_open_records();
  if (is_missing(records_error)) {
    ddcreate(files, dictionary);
  } else if (records_error != DosError::sharing_violation && failed(records_error)) {
    refuse_dictionary(screens, dictionary.record_name(), records_error);
  }
  // A program that has it to itself is rewriting it just now.
  const bool in_use = records_error == DosError::sharing_violation || !dictionary.mark_as_writer();
  if (in_use) show_in_use(screens, dictionary.record_name());
  return !in_use;
}

// An index that is missing is rebuilt, which replaces the files: false when another program has them open.
bool open_index(FileSystem& files, ScreenLibrary& screens, Dictionary& dictionary, Reorganiser& reorganiser) {
  // An index too short to hold even its count is treated like a missing one.
  if (const auto index = files.describe(dictionary.index_name()); !index || index->size < index_count_size) {
    if (!dictionary.keep_to_itself()) {
      show_in_use(screens, dictionary.index_name());
      return false;
    }
    screens.showscreen(setupzr::rebuilding_index);
    reorganiser.ddreorg();
    return true;
  }
  const DosError index_error = dictionary.open_index();
  if (index_error == DosError::sharing_violation) {
    show_in_use(screens, dictionary.index_name());
    return false;
  }
  if (failed(index_error)) refuse_dictionary(screens, dictionary.index_name(), index_error);
  return true;
}

std::optional<int> ask_action(ScreenLibrary& screens) {
  screens.display().clearwin(setupzr::work_area);
  screens.showscreen(setupzr::title);
  screens.putfield(setupzr::title, 0, version);
  screens.showscreen(setupzr::key_guide);
  screens.showscreen(setupzr::welcome);
  // Keys typed ahead must not answer the menu before the user has seen it.
  screens.display().kbflush();
  return ask_choice(screens, setupzr::main_menu);
}

int run(Station& station, const Arguments& arguments) {
  ScreenLibrary screens(station, "setupzr", {.frame = setupzr::help_frame});
  screens.display().cls();
  // Another worksheet import in this directory.
  if (Reorganiser::work_files_are_held(station.files())) {
    show_in_use(screens, "ddwork.1");
    return 0;
  }
  Dictionary dictionary(station, last_option(arguments, Option::dictionary).value_or("ddwksht.dat"));
  if (!open_records(station.files(), screens, dictionary)) return 0;
  Reorganiser reorganiser(station, dictionary, last_option(arguments, Option::work_directory).value_or(""));
  if (!open_index(station.files(), screens, dictionary, reorganiser)) return 0;

  const auto terminal_id = Get_Term_Id(station, arguments, screens, setupzr::terminal_id_input);
  if (!terminal_id) return 0;
  // The display type depends on the terminal's configuration, so the screens before this point are
  // shown without it; the display is cleared again below.
  screens.display().set_type(Load_Config(station, *terminal_id, IE_CFGFILE).display_mode());
  const Keywords keywords = Load_Keywords(station);

  Definitions definitions(dictionary, reorganiser);
  screens.display().cls();
  // The loop tests whether there is an answer, not its value: importing is option 0 and still
  // enters the body. Leaving the menu gives no value and ends the program.
  while (const auto action = ask_action(screens)) {
    if (action == import_option) Import_Wks(station.files(), screens, definitions, keywords);
    if (action == removal_option) Remove_Wks(screens, definitions);
    // Each trip through the menu starts with the dictionary reopened, whatever the action did to
    // its files.
    dictionary.reopen();
  }
  return 0;
}

}  // namespace

int sheetimp_main(Station& station, const Arguments& arguments) {
  return run_reporting_errors(station, ReportForm::worksheet_import, [&] { return run(station, arguments); });
}

}  // namespace qta::addon
