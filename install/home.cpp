/*
 * Creates an installation on the host, refreshes its messages and programs, and clears up after a
 * failed run. create_home builds everything in a draft directory and moves it into place with
 * station.conf last. The refreshers write a changed file beside the old one and rename it over
 * that. A caller takes look_at_home before the run and hands the result to take_back if the run
 * fails.
 */
#include "install/home.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "install/data_set.h"
#include "install/message_sources.h"
#include "platform/host_station.h"
#include "server/resident_server.h"

namespace qta::install {
namespace {

namespace fs = std::filesystem;

const fs::path program_directory = "C/QTA";
const fs::path station_file = "station.conf";
const fs::path replacement_name = ".replacement";

void build_data(const fs::path& home, const std::string& source_directory, int year) {
  // The station comes first because the server and the runtime are both made from it; it is thus
  // destroyed after them.
  const std::unique_ptr<Station> station = open_host_station({home / station_file, home / program_directory});
  const ResidentServer server(*station);
  Runtime rt(*station);
  install_data({rt, source_directory, year});
}

// Writes the whole file and syncs it; the errno of the first failure, or 0.
int write_whole_file(const fs::path& path, const std::string& content) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) return errno;
  int error = 0;
  for (std::size_t done = 0; done < content.size() && error == 0;) {
    const ssize_t written = ::write(descriptor, content.data() + done, content.size() - done);
    // An interrupted write leaves both error and done as they were, so the loop tries the same
    // bytes again. A short write goes on from where it stopped.
    if (written < 0 && errno != EINTR) error = errno;
    if (written > 0) done += static_cast<std::size_t>(written);
  }
  if (error == 0 && ::fsync(descriptor) != 0) error = errno;
  // Closing can report a failed write too, but an earlier error is the one to return.
  if (::close(descriptor) != 0 && error == 0) error = errno;
  return error;
}

void replace_if_changed(const fs::path& target, const std::string& content, fs::perms extra_permissions) {
  // Equal content leaves the target alone, its permissions included.
  if (fs::exists(target) && read_host_file(target) == content) return;
  // Lies in the target's own directory, since a rename cannot cross file systems.
  const fs::path fresh = target.parent_path() / replacement_name;
  if (const int error = write_whole_file(fresh, content)) {
    std::error_code ignored;
    fs::remove(fresh, ignored);
    if (error == ENOSPC) throw DiskFull(target.parent_path().string());
    throw std::runtime_error("Cannot write " + fresh.string() + ": " + std::strerror(error));
  }
  // Must come before the rename, or a station could find a program that it may not execute yet.
  fs::permissions(fresh, extra_permissions, fs::perm_options::add);
  fs::rename(fresh, target);
}

}  // namespace

void create_home(const std::string& home, const std::string& source_directory, int year) {
  const fs::path target = fs::absolute(home);
  if (fs::exists(target / station_file)) return;
  if (fs::exists(target / "C"))
    throw std::runtime_error(home + " has a drive C but no station.conf; nothing was changed");

  const fs::path draft = target / ".draft";
  // An interrupted run may have left a draft; its files must not mix with the new ones.
  fs::remove_all(draft);
  for (const char* directory : {"C/QTA", "D", "spool"}) fs::create_directories(draft / directory);
  fs::copy_file(fs::path(source_directory) / "system" / station_file, draft / station_file);
  build_data(draft, source_directory, year);

  for (const char* directory : {"D", "spool"}) fs::create_directories(target / directory);
  fs::rename(draft / "C", target / "C");
  // Goes last, because the check at the top takes this file as the sign of a finished
  // installation.
  fs::rename(draft / station_file, target / station_file);
  fs::remove_all(draft);
}

DiskFull::DiskFull(const std::string& directory)
    : std::runtime_error("The disk that holds " + directory + " is full.") {}

bool disk_is_full(const std::string& home) {
  // 1 << 20 is 1,048,576 bytes. If the room cannot be found out, the disk does not count as full.
  constexpr std::uintmax_t least_room = 1 << 20;
  std::error_code error;
  const fs::space_info space = fs::space(fs::absolute(home), error);
  return !error && space.available < least_room;
}

void take_back(const std::string& home, const HomeBefore& before) {
  const fs::path target = fs::absolute(home);
  std::error_code ignored;
  fs::remove(target / program_directory / replacement_name, ignored);
  fs::remove_all(target / ".draft", ignored);
  // Either sign of an earlier installation is enough to keep its drives, spool and station file.
  // Only the leftovers above are removed then.
  if (before.had_station_file || before.had_drive_c) return;
  // Nothing of it was there before this run, so nobody's data is.
  fs::remove(target / station_file, ignored);
  for (const char* directory : {"C", "D", "spool"}) fs::remove_all(target / directory, ignored);
  // Removes the directory only if it is empty, so files of other origin keep it in place.
  if (!before.existed) fs::remove(target, ignored);
}

// To be called before create_home, which makes the very things that are looked for here.
HomeBefore look_at_home(const std::string& home) {
  const fs::path target = fs::absolute(home);
  return {fs::exists(target), fs::exists(target / station_file), fs::exists(target / "C")};
}

void refresh_messages(const std::string& home, const std::string& source_directory) {
  for (const auto& [name, content] : build_message_files(source_directory)) {
    replace_if_changed(home / program_directory / name, content, fs::perms::none);
  }
}

void refresh_programs(const std::string& home, const std::string& built_programs) {
  constexpr fs::perms executable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  for (const fs::directory_entry& program : fs::directory_iterator(built_programs)) {
    replace_if_changed(home / program_directory / program.path().filename(), read_host_file(program.path()),
                       executable);
  }
}

}  // namespace qta::install
