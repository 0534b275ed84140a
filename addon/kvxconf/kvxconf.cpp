/*
 * Takes a terminal ID, loads that terminal's configuration into memory and loops over a menu that
 * either edits it through the form or saves it. The form works on the loaded copy, so leaving the
 * menu without a choice writes nothing. File problems are shown on a screen of the library, while
 * internal errors pass through to the common reporter.
 */
#include "addon/kvxconf/kvxconf.h"

#include "addon/kvxconf/config_form.h"
#include "addon/kvxconf/suite_files.h"
#include "addon/library/file_access.h"
#include "addon/library/work_file.h"
#include "addon/screens/input_loop.h"
#include "addon/screens/terminal_id.h"

namespace qta::addon {
namespace {

// The screens of the library zrtran, apart from those of the form.
namespace zrtran {
constexpr HelpScreens help{.frame = 28, .more_above = 290, .more_below = 291};
constexpr int press_a_key = 40;
constexpr int file_error = 258;
constexpr int menu = 284;
constexpr int terminal_id_input = 344;
}  // namespace zrtran

constexpr int save_option = 0;

struct ConfigFile {
  std::string path;  // where it is saved
  QueryConfig config;
};

// A terminal without a file of its own starts from the shared one.
ConfigFile load_config_file(Station& station, const std::string& terminal_id) {
  // The ID is the end of the file name: "T1" gives zrconfig.dT1.
  const std::string own_name = config_file_name(terminal_id);
  if (const auto own = open_shared(station.files(), own_name, Access::read_write)) {
    return {own_name, read_config(**own, IE_CFGFILE)};
  }
  const auto shared = pathopen(station, config_file_name(""), Access::read_write);
  if (!shared) throw FileProblem{config_file_name(""), shared.error()};
  // With an ID the path is the terminal's own name even though the text came from the shared file.
  // Saving then creates the terminal's file and leaves the shared one alone.
  return {terminal_id.empty() ? shared->path : own_name, read_config(*shared->file, IE_CFGFILE)};
}

void save(FileSystem& files, ConfigFile& file) {
  // The two widths are set at each save, whatever the loaded file held.
  file.config.normal_width = "80";
  file.config.compressed_width = "132";
  auto fresh = WorkFile::beside(files, file.path);
  DosError error = fresh ? write_bytes(fresh->file(), 0, config_text(file.config)) : fresh.error();
  // The replacement comes only after a complete write, so a failed write does not touch the file
  // at this path.
  if (!failed(error)) error = fresh->replace(file.path);
  if (failed(error)) throw FileProblem{file.path, error};
}

void configure(Station& station, ScreenLibrary& screens, const std::string& terminal_id) {
  // The ID is checked first, so an unknown one ends the program before a configuration file is
  // opened.
  if (!terminal_id.empty()) check_terminal_id(station, terminal_id);
  ConfigFile file = load_config_file(station, terminal_id);
  screens.display().set_type(DisplayType::monochrome);
  // The form keeps a reference to file.config, so file must outlive it, and save() sees its edits.
  ConfigForm form(station, screens, terminal_id, file.config);
  for (;;) {
    form.show();
    const auto choice = ask_choice(screens, zrtran::menu);
    if (!choice) return;
    if (choice == save_option) return save(station.files(), file);
    form.edit();
  }
}

int run(Station& station, const Arguments& arguments) {
  ScreenLibrary screens(station, "zrtran", zrtran::help);
  screens.display().cls();
  // The catch lies inside the lifetime of `screens`, which it needs to show the message.
  try {
    const auto terminal_id = Get_Term_Id(station, arguments, screens, zrtran::terminal_id_input);
    if (terminal_id) configure(station, screens, *terminal_id);
    return 0;
  } catch (const FileProblem& problem) {
    show_file_error(screens, zrtran::file_error, zrtran::press_a_key, problem.name, problem.error);
    return 1;
  }
}

}  // namespace

int kvxconf_main(Station& station, const Arguments& arguments) {
  return run_reporting_errors(station, ReportForm::configuration, [&] { return run(station, arguments); });
}

}  // namespace qta::addon
