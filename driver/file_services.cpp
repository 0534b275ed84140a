/*
 * Carries out the file and directory services on a FileSystem and turns its results into the
 * numbers that programs receive. Most functions first refuse names over a fixed length, then make
 * the file system call and pass its error through error_number. Nothing is kept between calls
 * except what the file system itself holds, such as the current drive and directory that
 * set_directory changes.
 */
#include "driver/file_services.h"

#include <bit>

#include "support/text.h"

namespace qta::driver {
namespace {

constexpr std::size_t longest_name = 64;
constexpr std::size_t longest_new_path = 66;
constexpr std::size_t copy_block_size = 65536;
constexpr std::uint64_t largest_unit_count = 65535;
constexpr int drive_count = 26;

bool too_long(std::string_view name) { return name.size() > longest_name; }

// Reads until a block comes back empty, and moves on by the count actually read, so short reads do
// no harm. The result of close is part of the answer, so an error that shows only there is not
// lost.
DosError copy_content(File& source, File& destination) {
  std::string block(copy_block_size, '\0');
  for (std::uint64_t offset = 0;;) {
    const auto count = source.read_at(offset, block);
    if (!count) return count.error();
    if (*count == 0) return destination.close();
    const DosError error = destination.write_at(offset, std::string_view(block).substr(0, *count));
    if (failed(error)) return error;
    offset += *count;
  }
}

}  // namespace

int delete_file(FileSystem& files, std::string_view name) {
  return too_long(name) ? file_result::name_too_long : error_number(files.remove(name));
}

int find_name(FileSystem& files, std::string_view name) {
  if (too_long(name)) return file_result::name_too_long;
  return error_number(files.find(name, attribute::directory).error());
}

int copy_file(FileSystem& files, std::string_view source, std::string_view destination) {
  if (too_long(source) || too_long(destination)) return file_result::name_too_long;
  auto from = files.open(source, {Access::read, Sharing::deny_none});
  if (!from) return error_number(from.error());
  // Has to come before create: if both names mean one file, the copy would write over its own
  // source.
  if (files.same_file(source, destination)) return error_number(DosError::access_denied);
  auto to = files.create(destination);
  if (!to) return error_number(to.error());
  const DosError error = copy_content(**from, **to);
  // A full disk has a result of its own; other errors pass through as their number.
  return error == DosError::disk_full ? file_result::short_write : error_number(error);
}

int rename_file(FileSystem& files, std::string_view old_name, std::string_view new_name) {
  if (too_long(old_name) || too_long(new_name)) return file_result::name_too_long;
  return error_number(files.rename(old_name, new_name));
}

int create_file(FileSystem& files, std::string_view name) {
  if (too_long(name)) return file_result::name_too_long;
  auto file = files.create(name);
  // Closed at once, which leaves an empty file; an error in closing is reported as well.
  return error_number(file ? (*file)->close() : file.error());
}

// Counts the units that the first match fills, rounded up: 1000 bytes in units of 128 give 1127 /
// 128 = 8. The unit must be a power of two, and a count above 65535 is also answered with
// bad_unit. A missing file or a directory is reported before the unit is looked at.
FileSize file_size(FileSystem& files, std::string_view name, int unit) {
  if (too_long(name)) return {file_result::name_too_long};
  const auto found = files.find(name, attribute::directory);
  if (!found) return {FileSize::not_found};
  if (found->front().is_directory()) return {FileSize::is_directory};
  if (unit <= 0 || !std::has_single_bit(static_cast<unsigned>(unit))) return {FileSize::bad_unit};
  const std::uint64_t count = (found->front().size + unit - 1) / unit;
  if (count > largest_unit_count) return {FileSize::bad_unit};
  return {service_ok, static_cast<int>(count)};
}

int make_path(FileSystem& files, std::string_view path) {
  if (path.size() > longest_new_path) return file_result::name_too_long;
  std::string whole = trimmed(path);
  // Drops a closing backslash, which would leave the last level without a name, but keeps it for a
  // root such as "\" or "C:\" where it is the path itself.
  if (whole.size() > 1 && whole.ends_with('\\') && !whole.ends_with(":\\")) whole.pop_back();
  // Starts at 1 to pass over a leading backslash, and the test for a colon passes over the one
  // behind a drive. For "C:\A\B" the loop makes "C:\A", and the call after it makes the whole
  // path.
  for (std::size_t end = 1; end < whole.size(); ++end) {
    // The upper levels are usually there already.
    if (whole[end] == '\\' && whole[end - 1] != ':')
      static_cast<void>(files.make_directory(whole.substr(0, end)));
  }
  // Errors on the upper levels were ignored, but if one of them is really missing this last call
  // fails and reports it.
  return error_number(files.make_directory(whole));
}

int get_directory(FileSystem& files, std::span<char> path) {
  if (path.size() != longest_name) return file_result::bad_length;
  const auto directory = files.current_directory(files.current_drive());
  if (!directory) return error_number(directory.error());
  // One place must remain for the blank that ends the name, so a directory of 64 characters is
  // already too long.
  if (directory->size() >= path.size()) return file_result::bad_length;
  (*directory + ' ').copy(path.data(), path.size());
  return service_ok;
}

int set_directory(FileSystem& files, std::string_view path) {
  if (too_long(path)) return file_result::bad_length;
  // A drive that is not there shows in the change of directory.
  if (path.size() >= 2 && path[1] == ':') static_cast<void>(files.select_drive(path[0]));
  return error_number(files.change_directory(path));
}

FreeSpace free_space(FileSystem& files, int drive) {
  if (drive < 0 || drive > drive_count) return {};
  // Drive 0 is the current one and letters count from 1, so 3 gives 'A' + 3 - 1 = 'C'.
  const auto space = files.space(drive == 0 ? files.current_drive() : static_cast<char>('A' + drive - 1));
  if (!space) return {};
  return {service_ok, space->free_clusters, space->bytes_per_cluster};
}

// Looks at the first character only, so "C:" and "C" get the same answer.
int type_of_drive(FileSystem& files, std::string_view letter) {
  if (letter.empty() || !is_letter(letter[0])) return drive_type::not_a_letter;
  const Drive* drive = files.drive(letter[0]);
  if (drive == nullptr) return drive_type::invalid;
  return drive->kind() == DriveKind::fixed ? drive_type::fixed : static_cast<int>(drive->kind());
}

}  // namespace qta::driver
