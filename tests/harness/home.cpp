/*
 * Makes a throw-away directory on the host, with a station configuration and the directories of
 * two drives, and removes it when the Home goes. Names given to the methods are relative to that
 * directory. Where several mounts show the same shared drive, the directory is made through the
 * first and reached through the others by the same name.
 */
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tests/harness/locations.h"
#include "tests/harness/test_station.h"

namespace qta::test {
namespace {

namespace fs = std::filesystem;

// In memory a sync costs nothing. The place must be roomy, run programs and keep extended attributes.
bool fit_for_homes(const char* directory) {
  constexpr std::uint64_t room_needed = std::uint64_t{1} << 30;
  struct statvfs disk {};
  if (::statvfs(directory, &disk) != 0 || ::access(directory, W_OK) != 0) return false;
  // Exactly the room needed will do: 262144 free blocks of 4096 bytes make the one gibibyte that
  // is asked for.
  if ((disk.f_flag & ST_NOEXEC) != 0 || std::uint64_t{disk.f_bavail} * disk.f_frsize < room_needed)
    return false;
  // ENODATA also passes, as it says that the attribute is not set, while a file system without
  // such attributes gives another error.
  return ::getxattr(directory, "user.qta.attributes", nullptr, 0) >= 0 || errno == ENODATA;
}

// The mounts of one shared drive, each standing for another machine, that QTA_TEST_MOUNTS names.
std::vector<std::string> shared_drive_mounts() {
  std::vector<std::string> mounts;
  const char* named = std::getenv("QTA_TEST_MOUNTS");
  for (std::string_view rest = named != nullptr ? named : ""; !rest.empty();) {
    const std::size_t end = std::min(rest.find(':'), rest.size());
    if (end > 0) mounts.push_back(fs::canonical(std::string(rest.substr(0, end))).string());
    // Steps over the colon as well, but not past the end. For /a::/b the loop finds /a, an empty
    // name that is skipped, and /b.
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return mounts;
}

void write_host_file(const std::string& path, std::string_view content, std::ios::openmode mode) {
  std::ofstream file(path, std::ios::binary | mode);
  // Flushed here so that a full disk is noticed; the destructor would drop the error.
  if (!(file << content).flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace

Home::Home() {
  std::vector<std::string> mounts = shared_drive_mounts();
  if (mounts.empty())
    mounts.push_back(
        fs::canonical(fit_for_homes("/dev/shm") ? "/dev/shm" : fs::temp_directory_path()).string());
  root_ = mounts.front() + "/qta-XXXXXX";
  if (::mkdtemp(root_.data()) == nullptr)
    throw std::runtime_error("cannot make a directory in " + mounts.front());
  // mkdtemp has put the real name in place of the X's by now, so the views must be formed after
  // it.
  for (const std::string& mount : mounts) views_.push_back(mount + root_.substr(mounts.front().size()));
  fs::create_directories(path("C/QTA"));
  fs::create_directories(path("D"));
  write("station.conf", "drive C = C\ndrive D = D\nport LPT1 = lpt1.txt\n");
  if (views_.size() > 1) configure("shared drive = checked");
}

Home::~Home() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

std::string Home::path(std::string_view relative) const { return path_on(0, relative); }

std::string Home::path_on(int machine, std::string_view relative) const {
  // Machines share the views in turn: with two views, machine 3 gets the second. With one view,
  // all get the same.
  const std::string& root = views_.at(static_cast<std::size_t>(machine) % views_.size());
  return relative.empty() ? root : root + '/' + std::string(relative);
}

bool Home::exists(std::string_view relative) const { return fs::exists(path(relative)); }

std::string Home::read(std::string_view relative) const {
  std::string content(fs::file_size(path(relative)), '\0');
  std::ifstream file(path(relative), std::ios::binary);
  if (!file.read(content.data(), static_cast<std::streamsize>(content.size())))
    throw std::runtime_error("cannot read " + path(relative));
  return content;
}

void Home::write(std::string_view relative, std::string_view content) const {
  const fs::path file = path(relative);
  fs::create_directories(file.parent_path());
  // Writing through a program's link would damage the built program.
  if (fs::is_symlink(file)) fs::remove(file);
  write_host_file(file, content, std::ios::trunc);
}

void Home::remove(std::string_view relative) const { fs::remove_all(path(relative)); }

void Home::configure(std::string_view line) const {
  write_host_file(path("station.conf"), std::string(line) + '\n', std::ios::app);
}

void Home::add_program(std::string_view name, std::string_view as) const {
  const std::string link = path("C/QTA/" + std::string(as.empty() ? name : as));
  fs::remove(link);
  fs::create_symlink(fs::canonical(fs::path(program_path(name)).lexically_normal()), link);
}

void Home::copy_from(const std::string& host_directory) const {
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(host_directory)) {
    const fs::path target = root_ / entry.path().lexically_relative(host_directory);
    // A link to a directory also answers to is_directory, so links are sorted out first and copied
    // as links.
    if (!entry.is_symlink() && entry.is_directory()) {
      fs::create_directories(target);
    } else {
      // Without an option to overwrite, copy refuses a target that exists, so an earlier file has
      // to go first.
      fs::remove(target);
      fs::copy(entry.path(), target, fs::copy_options::copy_symlinks);
    }
  }
}

}  // namespace qta::test
