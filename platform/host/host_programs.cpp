/*
 * Finds programs by DOS or host path and runs them in one of two ways: a loadable one inside this
 * process against the station, any other as a child process in the foreground. Searches and the
 * choice of shell read the station's environment at each call, so a change to PATH or COMSPEC
 * counts at once.
 */
#include "platform/host/host_programs.h"

#include "platform/dos_name.h"
#include "platform/host/child_process.h"
#include "platform/host/loadable_program.h"

namespace qta::host {
namespace {

// Lends the station another environment and puts the previous one back on every way out, so
// whatever is changed in the lent one is dropped.
class EnvironmentScope {
 public:
  EnvironmentScope(Station& station, Environment environment)
      : station_(station), previous_(std::exchange(station.environment, std::move(environment))) {}
  ~EnvironmentScope() { station_.environment = std::move(previous_); }
  EnvironmentScope(const EnvironmentScope&) = delete;
  EnvironmentScope& operator=(const EnvironmentScope&) = delete;

 private:
  Station& station_;
  Environment previous_;
};

// Decides how PATH is split: "C:\BIN" must not be cut at its colon, while "/usr/bin:/bin" must.
bool in_dos_form(std::string_view path_variable) {
  return starts_with_drive(path_variable) || path_variable.find_first_of(";\\") != std::string_view::npos;
}

}  // namespace

DosResult<int> HostPrograms::exec(std::string_view program, std::string_view tail,
                                  const Environment* environment) {
  const auto file = locate(program);
  if (!file) return file.error();
  const auto form = program_form(file->host_path);
  if (!form) return form.error();
  if (*form == ProgramForm::loadable) return load(*file, tail, environment);
  return spawn(*file, tail, environment != nullptr ? *environment : station_.environment);
}

DosResult<HostPrograms::ProgramFile> HostPrograms::locate(std::string_view program) {
  const std::string as_given(program);
  if (program.starts_with('/') && is_regular_file(as_given)) return ProgramFile{as_given, as_given};
  // Asked first, so that a missing file reports its own error and not access_denied.
  if (const auto entry = files_.describe(program); !entry) return entry.error();
  // The host can run only what lies in its own directories, which a file on a diskette does not.
  const auto host_path = files_.host_path(program);
  if (!host_path) return DosError::access_denied;
  return ProgramFile{*host_path, *files_.full_path(program)};
}

DosResult<int> HostPrograms::load(const ProgramFile& file, std::string_view tail,
                                  const Environment* environment) {
  // Without a given environment the program works on the station's own, and its changes there
  // remain.
  std::optional<EnvironmentScope> scope;
  if (environment != nullptr) scope.emplace(station_, *environment);
  // The caller's text may lie in a buffer that the program changes.
  const std::string own_tail(tail);
  return run_loadable(file.host_path, station_, {file.own_path, own_tail});
}

DosResult<int> HostPrograms::spawn(const ProgramFile& file, std::string_view tail, Environment environment) {
  ChildStart start{pieces_between(" \t\r\n", tail), files_.host_path(".").value_or(place_.working_directory),
                   std::move(environment)};
  start.arguments.insert(start.arguments.begin(), file.host_path);
  // The environment is a copy, so these two settings reach the child but not the station.
  start.environment.set(station_variable, place_.configuration_file);
  start.environment.set("PWD", start.directory);
  station_.console().release_terminal();
  return run_in_foreground(start);
}

std::vector<HostPrograms::PathElement> HostPrograms::path_elements() {
  const std::string variable = station_.environment.get("PATH").value_or("");
  std::vector<PathElement> elements;
  for (const std::string& piece : pieces_between(in_dos_form(variable) ? ";" : ":", variable)) {
    // A host directory that no drive covers stays in the list under its host path; any other piece
    // that does not resolve to a DOS path is dropped.
    if (piece.starts_with('/')) {
      const auto dos_path = files_.dos_path(piece);
      elements.push_back({dos_path.value_or(piece), dos_path.has_value()});
    } else if (const auto dos_path = files_.full_path(piece)) {
      elements.push_back({*dos_path, true});
    }
  }
  return elements;
}

bool HostPrograms::is_dos_file(std::string_view path) {
  const auto entry = files_.describe(path);
  return entry && !entry->is_directory();
}

std::optional<std::string> HostPrograms::search(std::string_view file_name) {
  if (is_dos_file(file_name)) return std::string(file_name);
  // A name with a drive or directory says where the file is, so "BIN\X.EXE" is not tried along
  // PATH.
  if (file_name.find_first_of("\\/:") != std::string_view::npos) return std::nullopt;
  for (const PathElement& element : path_elements()) {
    const char separator = element.on_a_drive ? '\\' : '/';
    std::string candidate = element.directory;
    // "C:\" already ends in its separator, "C:\BIN" still needs one.
    if (!candidate.ends_with(separator)) candidate += separator;
    candidate += file_name;
    if (element.on_a_drive ? is_dos_file(candidate) : is_regular_file(candidate)) return candidate;
  }
  return std::nullopt;
}

std::vector<std::string> HostPrograms::path_directories() {
  std::vector<std::string> directories;
  // Host directories outside the drives are left out, as they have no DOS path to give.
  for (const PathElement& element : path_elements())
    if (element.on_a_drive) directories.push_back(element.directory);
  return directories;
}

std::string HostPrograms::shell() {
  if (auto named = station_.environment.get("COMSPEC"); named && !named->empty()) return *named;
  if (auto found = search("COMMAND.COM")) return *found;
  // SHELL counts only as an absolute host path; empty or relative, it gives way to /bin/sh.
  const std::string own = station_.environment.get("SHELL").value_or("");
  return own.starts_with('/') ? own : "/bin/sh";
}

}  // namespace qta::host
