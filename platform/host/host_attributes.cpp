/*
 * Keeps DOS attributes on host files: read-only as the lack of all write permissions, hidden and
 * system as a digit in an extended attribute, the note. Where the archive bit is clear, the note
 * also holds a stamp of the file's modification time and size. A later write makes the stamp
 * differ, so attributes_of() reports the archive bit again without anybody having set it.
 * store_attributes() writes the note first and the final permissions after it.
 */
#include "platform/host/host_attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <tuple>

#include "platform/host/host_clock.h"

namespace qta::host {
namespace {

constexpr const char* note_name = "user.qta.attributes";
// These bits must make a number of one digit, since the note is read back by its first character.
constexpr Attributes noted_bits = attribute::hidden | attribute::system;
constexpr mode_t read_permissions = S_IRUSR | S_IRGRP | S_IROTH;
constexpr mode_t write_permissions = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t all_permissions = 07777;

using NoteBuffer = std::array<char, 80>;

// A file of 120 bytes, modified at 1000 seconds and 5 nanoseconds, gives " 1000 5 120". The
// leading blank parts it from the digit.
std::string stamp_of(const FileStatus& status) {
  return ' ' + std::to_string(status.st_mtim.tv_sec) + ' ' + std::to_string(status.st_mtim.tv_nsec) + ' ' +
         std::to_string(status.st_size);
}

// The host stamps files by a clock that moves in ticks: a write in the tick of the one before would
// leave the stamp as it is.
void wait_for_next_tick(const FileStatus& status) {
  constexpr std::int64_t pause_microseconds = 1'000;
  constexpr int most_pauses = 20;
  for (int pauses = 0; pauses < most_pauses; ++pauses) {
    timespec tick{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &tick);
    // A different second ends the wait at once, so a file stamped long ago or in the future costs
    // no pause. Otherwise it gives up after 20 pauses of a millisecond.
    if (tick.tv_sec != status.st_mtim.tv_sec || tick.tv_nsec > status.st_mtim.tv_nsec) return;
    HostClock().sleep(pause_microseconds);
  }
}

// With the archive bit set, the note is the digit alone; its empty rest matches no stamp, so it
// reads back as set.
DosError store_note(const std::string& path, const FileStatus& status, Attributes attributes) {
  std::string note = std::to_string(attributes & noted_bits);
  if ((attributes & attribute::archive) == 0) {
    wait_for_next_tick(status);
    note += stamp_of(status);
  }
  if (::setxattr(path.c_str(), note_name, note.data(), note.size(), 0) == 0) return DosError::none;
  // A disk without extended attributes is no failure: hidden and system are not kept there, and
  // archive reads as set.
  return errno == ENOTSUP ? DosError::none : last_error();
}

// A file becomes writable for those who may both read it and change its directory.
mode_t made_writable(const std::string& path, mode_t permissions) {
  const auto directory = status_of(parent_directory(path));
  // Read bits shifted by one are write bits: 0440 gives 0220. In a directory of 0775 such a file
  // becomes 0660, in one of 0755 only 0640.
  const mode_t readers_as_writers = permissions >> 1;
  return permissions | S_IWUSR |
         (directory ? directory->st_mode & readers_as_writers & write_permissions : 0);
}

}  // namespace

bool is_read_only(const FileStatus& status) { return (status.st_mode & write_permissions) == 0; }

Attributes attributes_of(const std::string& path, const FileStatus& status) {
  if (S_ISDIR(status.st_mode)) return attribute::directory;
  Attributes attributes = is_read_only(status) ? attribute::read_only : attribute::normal;
  // A digit and three numbers of up to 20 characters, each after a blank, make 64 at most.
  NoteBuffer buffer{};
  const ssize_t length = ::getxattr(path.c_str(), note_name, buffer.data(), buffer.size());
  // No note, an empty one or one that cannot be read counts as archive set.
  if (length <= 0) return attributes | attribute::archive;

  const std::string_view note(buffer.data(), static_cast<std::size_t>(length));
  attributes |= (note[0] - '0') & noted_bits;
  return note.substr(1) == stamp_of(status) ? attributes : attributes | attribute::archive;
}

DosError store_attributes(const std::string& path, Attributes attributes) {
  const auto status = status_of(path);
  if (!status) return last_error();
  if (!S_ISREG(status->st_mode)) return DosError::access_denied;

  // The host lets only those change a note who may write the file.
  const mode_t permissions = status->st_mode & all_permissions;
  if (is_read_only(*status) && ::chmod(path.c_str(), made_writable(path, permissions)) != 0)
    return last_error();
  const DosError error = store_note(path, *status, attributes);
  // When the note could not be stored, a file that was read-only before becomes so again.
  const bool read_only = failed(error) ? is_read_only(*status) : (attributes & attribute::read_only) != 0;
  // Starts from the permissions as they were before the file was made writable. A chmod changes
  // neither modification time nor size, so the new stamp still matches.
  if (read_only && ::chmod(path.c_str(), permissions & ~write_permissions) != 0) return last_error();
  return error;
}

void let_run_if_program(int descriptor, const FileStatus& status, std::string_view name) {
  if (!name.ends_with(".EXE") && !name.ends_with(".COM")) return;
  // Read bits shifted by two are execute bits: 0640 gives 0110, and the file becomes 0750.
  const mode_t readers_as_runners = (status.st_mode & read_permissions) >> 2;
  ::fchmod(descriptor, (status.st_mode & all_permissions) | readers_as_runners);
}

void inherit_permissions(int descriptor, const FileStatus& predecessor) {
  // Only the administrator may give a file away, but any member of a group may hand it to that group.
  constexpr auto same_owner = static_cast<uid_t>(-1);
  if (::fchown(descriptor, predecessor.st_uid, predecessor.st_gid) != 0)
    std::ignore = ::fchown(descriptor, same_owner, predecessor.st_gid);
  ::fchmod(descriptor, predecessor.st_mode & ACCESSPERMS);
}

// Without a note, hidden and system read as clear and archive as set; read-only stays as the
// permissions have it.
void reset_attributes(int descriptor) { ::fremovexattr(descriptor, note_name); }

void set_archive_bit(int descriptor) {
  NoteBuffer buffer{};
  // Cuts "2 1000 5 120" to "2". A note of one character, or none at all, already reads as archive
  // set.
  if (::fgetxattr(descriptor, note_name, buffer.data(), buffer.size()) > 1)
    ::fsetxattr(descriptor, note_name, buffer.data(), 1, 0);
}

}  // namespace qta::host
