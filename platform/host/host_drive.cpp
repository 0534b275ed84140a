/*
 * Carries out DOS file operations on a host directory. An operation on a path first has locate
 * turn it into a host path, matching names in any case. Opening, emptying, renaming and deleting a
 * file then go through a Doorway, where use by others and the read-only attribute are checked
 * before anything changes; for an open file, its descriptor passes on to a HostFile. Changes of
 * names are synced to the disk at once, except that a new file leaves this to its HostFile.
 */
#include "platform/host/host_drive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/dos_name.h"
#include "platform/host/doorway.h"
#include "platform/host/host_attributes.h"
#include "platform/host/host_clock.h"
#include "platform/host/host_file.h"

namespace qta::host {
namespace {

// From DOS name to host name.
using Names = std::map<std::string, std::string>;

DosResult<Names> names_in(const std::string& directory) {
  const std::unique_ptr<DIR, int (*)(DIR*)> stream(::opendir(directory.c_str()), ::closedir);
  if (!stream) return errno == ENOENT ? DosError::path_not_found : last_error();
  Names names;
  for (;;) {
    // readdir returns null both at the end and on failure, and only errno tells them apart, so it
    // is cleared before each call.
    errno = 0;
    const dirent* entry = ::readdir(stream.get());
    if (entry == nullptr) break;
    const auto name = visible_name(entry->d_name);
    if (!name) continue;
    std::string& host_name = names[*name];
    // Data.txt and data.txt share one DOS name. The lower in byte order wins, here Data.txt, so
    // the choice does not hang on the order in which the host lists them.
    if (host_name.empty() || entry->d_name < host_name) host_name = entry->d_name;
  }
  if (errno != 0) return last_error();
  return names;
}

// The spelling in capitals is tried first, which spares reading the directory when it exists.
DosResult<std::string> path_within(const std::string& directory, const std::string& name) {
  std::string in_capitals = directory + '/' + name;
  if (status_of(in_capitals)) return in_capitals;
  const auto names = names_in(directory);
  if (!names) return names.error();
  const auto found = names->find(name);
  // A name that is not there still counts as a success, in capitals, because callers that create
  // or rename need a path for it.
  return found == names->end() ? in_capitals : directory + '/' + found->second;
}

DosResult<DirectoryEntry> entry_for(const std::string& path, std::string name) {
  const auto status = status_of(path);
  if (!status) return last_error();
  const bool is_file = S_ISREG(status->st_mode);
  if (!is_file && !S_ISDIR(status->st_mode)) return DosError::file_not_found;
  return DirectoryEntry{.name = std::move(name),
                        .attributes = attributes_of(path, *status),
                        .size = is_file ? static_cast<std::uint64_t>(status->st_size) : 0,
                        .modified = local_time(status->st_mtim.tv_sec)};
}

DosResult<Doorway> enter_unused(const std::string& path, int flags) {
  auto doorway = Doorway::enter(path, flags);
  if (!doorway) return doorway;
  if (const DosError error = doorway->check_unused(); failed(error)) return error;
  return doorway;
}

// For a file whose content is about to be lost.
DosResult<Doorway> enter_to_discard(const std::string& path, int flags) {
  auto doorway = enter_unused(path, flags);
  if (doorway && is_read_only(doorway->status())) return DosError::access_denied;
  return doorway;
}

// A name that is made, changed or removed lasts a power cut only once its directory is on the disk.
DosError sync_directories(const std::string& from, const std::string& to) {
  const std::string source = parent_directory(from);
  const std::string target = parent_directory(to);
  // The target goes first: if only the removal from the source reached the disk, a power cut could
  // leave the file under neither name. Within one directory a single sync covers both.
  if (const DosError error = sync_directory(target); failed(error) || source == target) return error;
  return sync_directory(source);
}

DosError rename_to_new_name(const std::string& from, const std::string& to) {
  // The fallback to plain rename below would replace an existing target, so it relies on this
  // test.
  if (status_of(to)) return DosError::access_denied;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) return DosError::access_denied;
    // Network file systems do not know the flag.
    if (errno != EINVAL) return last_error();
    // EINVAL also stands for moving a directory into itself; this call then fails in the same way
    // and its error is returned.
    if (::rename(from.c_str(), to.c_str()) != 0) return last_error();
  }
  return sync_directories(from, to);
}

DosError replace_durably(const Doorway& source, const std::string& from, const std::string& to) {
  const auto old_status = status_of(to);
  // For two names of one inode rename does nothing and reports success, so that case is refused
  // here.
  if (old_status && same_inode(*old_status, source.status())) return DosError::access_denied;
  // The content must be on the disk before the name points to it, or a power cut could leave the
  // target empty or incomplete where the old file had been whole.
  if (::fsync(source.descriptor()) != 0) return last_error();
  const auto old_file = enter_to_discard(to, O_RDONLY);
  if (!old_file && old_file.error() != DosError::file_not_found) return old_file.error();
  // The old file is writable here, as enter_to_discard refuses a read-only one. A read-only source
  // therefore keeps its own permissions, since write bits taken from the old file would undo its
  // attribute.
  if (old_file && !is_read_only(source.status()))
    inherit_permissions(source.descriptor(), old_file->status());
  else
    let_run_if_program(source.descriptor(), source.status(), to);
  if (::rename(from.c_str(), to.c_str()) != 0) return last_error();
  return sync_directories(from, to);
}

}  // namespace

DosResult<std::string> HostDrive::locate(const DrivePath& path) const {
  std::string located = root_;
  for (const std::string& name : path) located += '/' + name;
  // With every name in capitals on the host, one look settles it and the walk below is skipped.
  if (status_of(located)) return located;

  // Checked before the walk, so that a vanished root is reported as a drive not ready and not as a
  // missing path.
  if (!is_directory(root_)) return DosError::not_ready;
  located = root_;
  for (const std::string& name : path) {
    auto next = path_within(located, name);
    // For DATA\LOG.TXT stored as data/log.txt, the first round finds data and the second log.txt.
    // If DATA is missing, the first round still gives a path, and reading that directory in the
    // second fails with path_not_found.
    if (!next) return next;
    located = std::move(*next);
  }
  return located;
}

std::optional<std::string> HostDrive::host_path(const DrivePath& path) {
  auto located = locate(path);
  if (!located) return std::nullopt;
  return std::move(*located);
}

DosResult<FileHandle> HostDrive::open(const DrivePath& path, OpenMode mode) {
  const auto located = locate(path);
  if (!located) return located.error();
  const bool writing = mode.access == Access::read_write;
  auto doorway = Doorway::enter(*located, writing ? O_RDWR : O_RDONLY);
  if (!doorway) return doorway.error();
  if (writing && is_read_only(doorway->status())) return DosError::access_denied;
  auto descriptor = doorway->pass(mode);
  if (!descriptor) return descriptor.error();
  return FileHandle(std::make_unique<HostFile>(std::move(*descriptor), mode, clock_));
}

DosResult<FileHandle> HostDrive::create(const DrivePath& path, OpenMode mode, Creation creation) {
  const auto located = locate(path);
  if (!located) return located.error();
  mode.access = Access::read_write;
  auto created = create_new(*located, mode);
  // A new file and every error but file_exists return here. Only a file that already exists, and
  // may be replaced, goes on to be emptied.
  if (created.error() != DosError::file_exists || creation == Creation::must_be_new) return created;
  return create_again(*located, mode);
}

DosResult<FileHandle> HostDrive::create_new(const std::string& path, OpenMode mode) {
  auto doorway = Doorway::enter(path, O_RDWR | O_CREAT | O_EXCL);
  // A directory without locks shows itself only once the file is there.
  if (doorway.error() == DosError::invalid_function) ::unlink(path.c_str());
  if (!doorway) return doorway.error();
  let_run_if_program(doorway->descriptor(), doorway->status(), path);
  auto descriptor = doorway->pass(mode);
  if (!descriptor) return descriptor.error();
  auto file = std::make_unique<HostFile>(std::move(*descriptor), mode, clock_);
  // The directory is only noted here; HostFile syncs it together with the file's first data, which
  // saves a separate sync for each new file.
  file->note_created_in(parent_directory(path));
  return FileHandle(std::move(file));
}

DosResult<FileHandle> HostDrive::create_again(const std::string& path, OpenMode mode) {
  // The checks come before the truncation, which cannot be undone. The file is emptied in place,
  // so it keeps its inode and permissions.
  auto doorway = enter_to_discard(path, O_RDWR);
  if (!doorway) return doorway.error();
  if (::ftruncate(doorway->descriptor(), 0) != 0) return last_error();
  reset_attributes(doorway->descriptor());
  auto descriptor = doorway->pass(mode);
  if (!descriptor) return descriptor.error();
  return FileHandle(std::make_unique<HostFile>(std::move(*descriptor), mode, clock_));
}

DosError HostDrive::remove(const DrivePath& path) {
  const auto located = locate(path);
  if (!located) return located.error();
  // unlink asks for write permission on the directory and not on the file, so the read-only
  // attribute holds only through the check made here.
  const auto doorway = enter_to_discard(*located, O_RDONLY);
  if (!doorway) return doorway.error();
  if (::unlink(located->c_str()) != 0) return last_error();
  return sync_directory(parent_directory(*located));
}

DosError HostDrive::rename(const DrivePath& from, const DrivePath& to, Creation creation) {
  // An empty path is the root of the drive, which has no name to change.
  if (from.empty() || to.empty()) return DosError::access_denied;
  const auto source = locate(from);
  if (!source) return source.error();
  const auto target = locate(to);
  if (!target) return target.error();
  // A directory never replaces its target, whatever creation says.
  if (is_directory(*source)) return rename_to_new_name(*source, *target);

  // Unlike deletion, this does not look at the read-only attribute, so a read-only file can be
  // renamed.
  const auto doorway = enter_unused(*source, O_RDONLY);
  if (!doorway) return doorway.error();
  if (creation == Creation::must_be_new) return rename_to_new_name(*source, *target);
  return replace_durably(*doorway, *source, *target);
}

DosError HostDrive::make_directory(const DrivePath& path) {
  constexpr mode_t as_the_umask_allows = 0777;
  const auto located = locate(path);
  if (!located) return located.error();
  if (::mkdir(located->c_str(), as_the_umask_allows) == 0) return sync_directory(parent_directory(*located));
  return errno == EEXIST ? DosError::access_denied : last_error();
}

DosError HostDrive::remove_directory(const DrivePath& path) {
  if (path.empty()) return DosError::access_denied;
  const auto located = locate(path);
  if (!located) return located.error();
  if (::rmdir(located->c_str()) == 0) return sync_directory(parent_directory(*located));
  return errno == ENOENT ? DosError::path_not_found : last_error();
}

DosResult<DirectoryEntry> HostDrive::describe(const DrivePath& path) {
  const auto located = locate(path);
  if (!located) return located.error();
  return entry_for(*located, path.empty() ? "" : path.back());
}

DosResult<std::vector<DirectoryEntry>> HostDrive::list(const DrivePath& directory) {
  const auto located = locate(directory);
  if (!located) return located.error();
  const auto names = names_in(*located);
  if (!names) return names.error();
  std::vector<DirectoryEntry> entries;
  for (const auto& [name, host_name] : *names) {
    auto entry = entry_for(*located + '/' + host_name, name);
    // An entry that vanished since the names were read, or that is neither file nor directory, is
    // left out. Only a critical error ends the listing.
    if (entry) entries.push_back(std::move(*entry));
    if (is_critical(entry.error())) return entry.error();
  }
  return entries;
}

DosError HostDrive::set_attributes(const DrivePath& path, Attributes attributes) {
  const auto located = locate(path);
  return located ? store_attributes(*located, attributes) : located.error();
}

// The host keeps one cache of a file's pages for all its descriptors, so syncing any of them will do. The
// directory goes along, for a file that is new in it.
DosError HostDrive::sync_file(const DrivePath& path) {
  const auto located = locate(path);
  if (!located) return located.error();
  // fsync is content with a descriptor open for reading, so a file without write permission can be
  // synced too.
  const Descriptor file(uninterrupted([&] { return ::open(located->c_str(), O_RDONLY | O_CLOEXEC); }));
  if (!file) return last_error();
  if (const DosError error = outcome_of(uninterrupted([&] { return ::fsync(file.number()); })); failed(error))
    return error;
  return sync_directory(parent_directory(*located));
}

DiskSpace dos_disk_space(std::uint64_t free_bytes, std::uint64_t block_size) {
  constexpr std::uint64_t sector_size = 512;
  constexpr std::uint64_t largest_cluster = 16'384;
  constexpr std::uint64_t most_clusters = 32'767;
  // With blocks of 4,096 bytes, 200 MiB free would make 51,200 clusters, so the size doubles to
  // 8,192 and the count is 25,600. With 1 GiB free even 16,384 gives 65,536, and the count is
  // capped at 32,767.
  std::uint64_t cluster = sector_size;
  while (cluster < block_size && cluster < largest_cluster) cluster *= 2;
  // A count that reaches the limit below the largest cluster is made exact in larger ones.
  while (free_bytes / cluster >= most_clusters && cluster < largest_cluster) cluster *= 2;
  return DiskSpace{static_cast<int>(std::min(free_bytes / cluster, most_clusters)),
                   static_cast<int>(cluster)};
}

DosResult<DiskSpace> HostDrive::space() {
  struct statvfs disk {};
  if (::statvfs(root_.c_str(), &disk) != 0) return errno == ENOENT ? DosError::not_ready : last_error();
  // f_bavail leaves out blocks reserved for root and counts in units of f_frsize. It is widened
  // first so that the product is formed in 64 bits.
  return dos_disk_space(std::uint64_t{disk.f_bavail} * disk.f_frsize, disk.f_frsize);
}

}  // namespace qta::host
