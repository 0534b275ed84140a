#include "platform/host/host_file.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>

#include "platform/host/host_attributes.h"
#include "platform/host/host_clock.h"

namespace qta::host {
namespace {

DosError transfer_error(DosError fault) { return errno == EIO ? fault : last_error(); }

constexpr std::size_t read_ahead_size = 64 * 1024;

constexpr unsigned long ext_disk = 0xEF53;  // ext2, 3, 4
constexpr unsigned long xfs_disk = 0x58465342;
constexpr unsigned long btrfs_disk = 0x9123683E;
constexpr unsigned long memory_disk = 0x01021994;  // tmpfs

bool lies_on_one_of(int descriptor, std::initializer_list<unsigned long> kinds) {
  struct statfs system {};
  if (::fstatfs(descriptor, &system) != 0) return false;
  return std::find(kinds.begin(), kinds.end(), static_cast<unsigned long>(system.f_type)) != kinds.end();
}

// File systems of one machine's own disks, whose syncfs(2) writes out every file and reports failures. A
// network file system's may do neither.
bool syncs_as_a_whole(int descriptor) { return lies_on_one_of(descriptor, {ext_disk, xfs_disk, btrfs_disk}); }

// Asked by seeking rather than by fstat(2): a file's status that has been read makes the host stamp the
// file's next write with a fine-grained time, which raises the clock that every file's stamps follow; the
// journal's stamp would then change at every commit, and each of its syncs write its inode as well. Every
// transfer names its offset, so the descriptor's position serves nothing else.
DosResult<std::uint64_t> measured_size(int descriptor) {
  const off_t end = ::lseek(descriptor, 0, SEEK_END);
  if (end < 0) return last_error();
  return static_cast<std::uint64_t>(end);
}

DosResult<std::size_t> read_fully(int descriptor, std::uint64_t offset, std::span<char> buffer) {
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t count = uninterrupted([&] {
      return ::pread(descriptor, buffer.data() + done, buffer.size() - done,
                     static_cast<off_t>(offset + done));
    });
    if (count < 0) return transfer_error(DosError::read_fault);
    if (count == 0) break;
    done += static_cast<std::size_t>(count);
  }
  return done;
}

DosError write_fully(int descriptor, std::uint64_t offset, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = uninterrupted(
        [&] { return ::pwrite(descriptor, bytes.data(), bytes.size(), static_cast<off_t>(offset)); });
    if (count < 0) return transfer_error(DosError::write_fault);
    if (count == 0) return DosError::disk_full;
    offset += static_cast<std::uint64_t>(count);
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return DosError::none;
}

// Writes all the bytes so that each write syncs what it wrote, and nothing else of the file: 0, or the
// errno of the write that failed, ENOSPC where one wrote nothing.
int write_fully_synced(int descriptor, std::uint64_t offset, std::string_view bytes) {
  while (!bytes.empty()) {
    iovec piece{.iov_base = const_cast<char*>(bytes.data()), .iov_len = bytes.size()};
    const ssize_t count = uninterrupted(
        [&] { return ::pwritev2(descriptor, &piece, 1, static_cast<off_t>(offset), RWF_DSYNC); });
    if (count < 0) return errno;
    if (count == 0) return ENOSPC;
    offset += static_cast<std::uint64_t>(count);
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return 0;
}

}  // namespace

HostFile::HostFile(Descriptor file, OpenMode mode, Clock& clock)
    : file_(std::move(file)),
      mode_(mode),
      locks_(file_.number(), mode.access),
      latch_(file_.number(), mode, clock, locks_) {}

HostFile::~HostFile() { static_cast<void>(close()); }

template <class Transfer>
auto HostFile::guarded(LatchMode latch_mode, ByteRange range, Transfer transfer) -> decltype(transfer()) {
  if (mode_.guard == Guard::by_caller || mode_.sharing == Sharing::deny_all) return transfer();
  std::optional<Latch> own_latch;
  if (!latch_.held() && failed(own_latch.emplace(*this, latch_mode).error())) return own_latch->error();
  if (const DosError error = locks_.check_free(range); failed(error)) return error;
  return transfer();
}

DosResult<std::size_t> HostFile::read_at(std::uint64_t offset, std::span<char> buffer) {
  if (mode_.sharing == Sharing::deny_all && buffer.size() < read_ahead_size)
    return read_ahead(offset, buffer);
  const auto read_file = [&](std::uint64_t at, std::span<char> into) {
    return read_fully(file_.number(), at, into);
  };
  return guarded(LatchMode::shared, {offset, buffer.size()}, [&]() -> DosResult<std::size_t> {
    // Whether the handle has the file alone is known once the latch is taken.
    KeptPages* const kept = buffer.size() <= KeptPages::longest_kept_read ? kept_pages() : nullptr;
    if (kept == nullptr) return read_file(offset, buffer);
    return kept->read(
        offset, buffer, [&] { return measured_size(file_.number()); }, read_file);
  });
}

KeptPages* HostFile::kept_pages() { return kept_.serve(latch_.stretch_alone()) ? &kept_ : nullptr; }

void HostFile::wrote(std::uint64_t offset, std::string_view bytes) {
  keep_ahead(offset, bytes);
  if (KeptPages* const kept = kept_pages()) kept->wrote(offset, bytes);
}

DosResult<std::size_t> HostFile::read_ahead(std::uint64_t offset, std::span<char> buffer) {
  const bool in_order = offset == ahead_.next;
  ahead_.next = offset + buffer.size();
  const std::uint64_t ahead_end = ahead_.offset + ahead_.bytes.size();
  if (offset >= ahead_.offset && offset + buffer.size() <= ahead_end) {
    std::memcpy(buffer.data(), ahead_.bytes.data() + (offset - ahead_.offset), buffer.size());
    return buffer.size();
  }
  if (!in_order) return read_fully(file_.number(), offset, buffer);
  ahead_.bytes.resize(read_ahead_size);
  const auto count = read_fully(file_.number(), offset, ahead_.bytes);
  if (!count) {
    ahead_.bytes.clear();
    return count.error();
  }
  ahead_.bytes.resize(*count);
  ahead_.offset = offset;
  const std::size_t given = std::min(*count, buffer.size());
  std::memcpy(buffer.data(), ahead_.bytes.data(), given);
  return given;
}

void HostFile::keep_ahead(std::uint64_t offset, std::string_view bytes) {
  const std::uint64_t from = std::max(offset, ahead_.offset);
  const std::uint64_t to = std::min(offset + bytes.size(), ahead_.offset + ahead_.bytes.size());
  if (from < to)
    std::memcpy(ahead_.bytes.data() + (from - ahead_.offset), bytes.data() + (from - offset), to - from);
}

DosError HostFile::write_at(std::uint64_t offset, std::string_view bytes) {
  if (mode_.access != Access::read_write) return DosError::access_denied;
  unsynced_ = true;
  const DosError error = guarded(LatchMode::exclusive, {offset, bytes.size()},
                                 [&] { return write_fully(file_.number(), offset, bytes); });
  // What a failed write left in the file is not known.
  if (failed(error))
    forget_kept();
  else
    wrote(offset, bytes);
  return error;
}

// The file systems of this machine itself, whose locks its kernel keeps until they are given up.
bool HostFile::locks_kept_here() {
  if (!locks_kept_here_)
    locks_kept_here_ = lies_on_one_of(file_.number(), {ext_disk, xfs_disk, btrfs_disk, memory_disk});
  return *locks_kept_here_;
}

DosError HostFile::start_using() {
  return mode_.sharing == Sharing::deny_all ? DosError::none : latch_.join();
}

std::uint64_t HostFile::take_to_itself() {
  if (failed(start_using())) return 0;
  return latch_.try_alone();
}

DosError HostFile::lock(std::uint64_t offset, std::uint64_t length) {
  if (const DosError error = start_using(); failed(error)) return error;
  return locks_.lock({offset, length}, latch_.stretch_alone() != 0);
}

DosError HostFile::write_zeros(std::uint64_t from, std::uint64_t to) {
  constexpr std::size_t page = 4096;
  static const std::string zeros(page, '\0');
  for (std::uint64_t at = from; at < to;) {
    const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(page - at % page, to - at));
    if (const DosError error = write_at(at, std::string_view(zeros).substr(0, length)); failed(error))
      return error;
    at += length;
  }
  return DosError::none;
}

DosResult<std::uint64_t> HostFile::size() {
  if (KeptPages* const kept = kept_pages()) return kept->size([&] { return measured_size(file_.number()); });
  return measured_size(file_.number());
}

DosError HostFile::resize(std::uint64_t new_size) {
  if (mode_.access != Access::read_write) return DosError::access_denied;
  const auto old_size = size();
  if (!old_size) return old_size.error();
  unsynced_ = true;
  forget_kept();
  const ByteRange cut_off{new_size, new_size < *old_size ? *old_size - new_size : 0};
  return guarded(LatchMode::exclusive, cut_off, [&] {
    return outcome_of(
        uninterrupted([&] { return ::ftruncate(file_.number(), static_cast<off_t>(new_size)); }));
  });
}

DosResult<DateTime> HostFile::modified() {
  FileStatus status{};
  if (::fstat(file_.number(), &status) != 0) return last_error();
  return local_time(status.st_mtim.tv_sec);
}

DosError HostFile::set_modified(const DateTime& time) {
  const timespec accessed_and_modified[] = {{0, UTIME_OMIT}, {host_time(time), 0}};
  if (::futimens(file_.number(), accessed_and_modified) != 0) return last_error();
  set_archive_bit(file_.number());
  return DosError::none;
}

// From the file's end only: asking for the whole file costs the host a walk over all of its extents, at every
// commit of a file that keeps growing. The programs grow files by appending, so the room below the end is
// there.
DosError HostFile::reserve(std::uint64_t size) {
  if (mode_.access != Access::read_write) return DosError::access_denied;
  const off_t end = ::lseek(file_.number(), 0, SEEK_END);
  if (end < 0) return last_error();
  if (static_cast<std::uint64_t>(end) >= size) return DosError::none;
  const int outcome = uninterrupted(
      [&] { return ::fallocate(file_.number(), FALLOC_FL_KEEP_SIZE, end, static_cast<off_t>(size) - end); });
  if (outcome == 0 || errno == EOPNOTSUPP || errno == ENOSYS) return DosError::none;
  return errno == ENOSPC ? DosError::disk_full : last_error();
}

// A file system that cannot copy in the host says so at the first call, before anything is copied.
DosResult<std::uint64_t> HostFile::copy_from(File& source, std::uint64_t from, std::uint64_t to,
                                             std::uint64_t length) {
  auto* const host_source = dynamic_cast<HostFile*>(&source);
  if (host_source == nullptr) return DosError::invalid_function;
  if (mode_.access != Access::read_write) return DosError::access_denied;
  unsynced_ = true;
  forget_kept();
  const auto copy = [&]() -> DosResult<std::uint64_t> {
    auto source_offset = static_cast<off_t>(from);
    auto target_offset = static_cast<off_t>(to);
    std::uint64_t done = 0;
    while (done < length) {
      const ssize_t count = uninterrupted([&] {
        return ::copy_file_range(host_source->file_.number(), &source_offset, file_.number(), &target_offset,
                                 length - done, 0);
      });
      if (count < 0) {
        const bool unable = errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
        if (unable && done == 0) return DosError::invalid_function;
        return errno == ENOSPC ? DosError::disk_full : transfer_error(DosError::write_fault);
      }
      if (count == 0) break;
      // The disk may start on what was copied while the rest is copied: the sync that follows a copy then
      // finds little left to wait for.
      ::sync_file_range(file_.number(), target_offset - count, count, SYNC_FILE_RANGE_WRITE);
      done += static_cast<std::uint64_t>(count);
    }
    return done;
  };
  return host_source->guarded(LatchMode::shared, {from, length}, [&] {
    return guarded(LatchMode::exclusive, {to, length}, copy);
  });
}

bool HostFile::sync_together(const std::vector<File*>& files) {
  std::vector<HostFile*> hosts;
  for (File* file : files) {
    auto* const host = dynamic_cast<HostFile*>(&file->underlying());
    if (host == nullptr || failed(host->sync_failure_)) return false;
    hosts.push_back(host);
  }
  if (hosts.empty()) return true;
  const int first = hosts.front()->file_.number();
  FileStatus first_status{};
  if (::fstat(first, &first_status) != 0 || !syncs_as_a_whole(first)) return false;
  for (HostFile* host : hosts) {
    FileStatus status{};
    if (::fstat(host->file_.number(), &status) != 0 || status.st_dev != first_status.st_dev) return false;
  }
  // The descriptor opened first sees every failure of writing back since then, its own and the others'.
  if (uninterrupted([&] { return ::syncfs(first); }) != 0) return false;
  for (HostFile* host : hosts) {
    host->unsynced_ = false;
    host->unsynced_directory_.clear();
  }
  return true;
}

DosError HostFile::sync_data() {
  if (failed(sync_failure_) || !unsynced_) return sync_failure_;
  if (!unsynced_directory_.empty()) return sync();
  if (uninterrupted([&] { return ::fdatasync(file_.number()); }) != 0)
    return sync_failure_ = transfer_error(DosError::write_fault);
  unsynced_ = false;
  return DosError::none;
}

DosError HostFile::write_synced(std::uint64_t offset, std::string_view bytes) {
  if (mode_.access != Access::read_write) return DosError::access_denied;
  if (failed(sync_failure_)) return sync_failure_;
  // A new name must reach the disk with the first bytes, which only a whole sync does.
  if (!unsynced_directory_.empty()) return File::write_synced(offset, bytes);
  const DosError error = guarded(LatchMode::exclusive, {offset, bytes.size()}, [&] {
    const int failure = write_fully_synced(file_.number(), offset, bytes);
    if (failure == 0) return DosError::none;
    if (failure == EOPNOTSUPP || failure == EINVAL) {
      // A file system that does not take the flag: written, then synced as a whole.
      unsynced_ = true;
      if (const DosError written = write_fully(file_.number(), offset, bytes); failed(written))
        return written;
      return sync_data();
    }
    errno = failure;
    const DosError written = failure == ENOSPC ? DosError::disk_full : transfer_error(DosError::write_fault);
    // As with a failed sync, what the cache held of the file may be lost, so no later sync may pass.
    if (failure == EIO) sync_failure_ = written;
    return written;
  });
  if (failed(error))
    forget_kept();
  else
    wrote(offset, bytes);
  return error;
}

// A file system that cannot start it early writes the bytes at the sync.
void HostFile::start_writing_back(std::uint64_t offset, std::uint64_t length) {
  static_cast<void>(::sync_file_range(file_.number(), static_cast<off64_t>(offset),
                                      static_cast<off64_t>(length), SYNC_FILE_RANGE_WRITE));
}

DosError HostFile::sync() {
  if (failed(sync_failure_) || !unsynced_) return sync_failure_;
  if (uninterrupted([&] { return ::fsync(file_.number()); }) != 0)
    return sync_failure_ = transfer_error(DosError::write_fault);
  if (!unsynced_directory_.empty()) {
    if (const DosError error = sync_directory(unsynced_directory_); failed(error)) return error;
    unsynced_directory_.clear();
  }
  unsynced_ = false;
  return DosError::none;
}

DosError HostFile::close() {
  if (!file_) return DosError::none;
  const DosError error = sync();
  latch_.forget();
  forget_kept();
  // A child process that is just starting shares the descriptor for a moment, and its locks with it.
  release_quietly(file_.number(), reserved::everything);
  if (!file_.close() && !failed(error)) return transfer_error(DosError::write_fault);
  return error;
}

}  // namespace qta::host
