/*
 * Builds a throwaway installation whose program files are stubs, and runs what is started there
 * inside this process. Three utilities are called as plain functions, while an .RTM program is
 * loaded from the build directory under the same name. The stubs also serve as a tamper check,
 * since a program file that no longer equals its stub has been written to.
 */
#include "tests/random_keys/fenced_station.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>

#include "archive/utilities.h"
#include "platform/dos_name.h"
#include "platform/endings.h"
#include "platform/host/loadable_program.h"
#include "tests/harness/locations.h"

namespace qta::test {
namespace {

const std::map<std::string, ProgramBody> utilities = {{"QVBACK.EXE", archive::run_backup},
                                                      {"QVREST.EXE", archive::run_restore},
                                                      {"QVMOVE.EXE", archive::run_move}};

// The length is given because the last byte is a NUL, at which the view would otherwise end.
constexpr std::string_view stand_in{"\177ELF\2\1\1\0", 8};

std::vector<std::string> program_files() {
  std::vector<std::string> files;
  for (const auto& program : std::filesystem::directory_iterator(build_path("programs"))) {
    files.push_back("C/QTA/" + program.path().filename().string());
  }
  return files;
}

}  // namespace

FencedHome::FencedHome() {
  // Saved first and put back, in case the sample brings a station.conf of its own.
  const std::string configuration = read("station.conf");
  copy_from(build_path("sample"));
  write("station.conf", configuration);
  for (const std::string& file : program_files()) write(file, stand_in);
}

std::vector<std::string> FencedHome::overwritten_programs() const {
  std::vector<std::string> files = program_files();
  // A deleted program file stays in the list too, not just an altered one.
  std::erase_if(files, [&](const std::string& file) { return exists(file) && read(file) == stand_in; });
  return files;
}

DosResult<int> FencedStation::exec(std::string_view program, std::string_view tail, const Environment* own) {
  const auto entry = files().describe(program);
  if (!entry) return entry.error();
  const std::string own_tail(tail);

  if (const auto utility = utilities.find(entry->name); utility != utilities.end()) {
    const Environment before = std::exchange(environment, own != nullptr ? *own : environment);
    const int exit_code = run([&] { return utility->second(*this, pieces_between(" ", own_tail)); });
    environment = before;
    return exit_code;
  }

  if (!entry->name.ends_with(".RTM")) return DosError::bad_format;
  const std::string built = program_path(entry->name);
  // Loading takes longer than most visits, so a program stays loaded.
  ::dlopen(built.c_str(), RTLD_NOW | RTLD_LOCAL);
  // The code comes from the build directory, but the program is told its path within the
  // installation.
  const auto exit_code = host::run_loadable(built, *this, {*files().full_path(program), own_tail});
  after_program(entry->name);
  return exit_code;
}

}  // namespace qta::test
