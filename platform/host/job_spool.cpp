/*
 * Collects the bytes of a print job and hands them over in one piece, to a child process or to the
 * end of a shared file. Bytes pass from a memory buffer to a nameless temporary file, and size_
 * marks where the next block goes. Both ways of handing over first flush the buffer. Appending to
 * a shared file also takes a lock on its data, with the waiting helpers that directories use as
 * well.
 */
#include "platform/host/job_spool.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/host/host_locks.h"

namespace qta::host {
namespace {

// One minute with a pause of 20 ms allows about 3000 attempts before a wait is given up.
constexpr auto patience = std::chrono::minutes(1);
constexpr auto pause = std::chrono::milliseconds(20);
constexpr std::size_t block_size = 1 << 16;
// All of the file that programs may lock, and nothing of what the stations reserve for themselves.
constexpr ByteRange job_range{0, reserved::start};

std::string temporary_directory() {
  std::error_code error;
  const std::filesystem::path directory = std::filesystem::temp_directory_path(error);
  return error ? "/tmp" : directory.string();
}

// Tries the lock until it is granted, is refused for good, or the patience runs out.
template <class Attempt>
bool wait_for(Attempt attempt) {
  // A steady clock keeps the limit right when the time of day is changed.
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    const DosError error = attempt();
    // Anything but lock_violation ends the wait with true, a lock that failed for another reason
    // included. Callers learn only that nobody is known to stand in the way.
    if (error != DosError::lock_violation) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(pause);
  }
}

// A write may take fewer bytes than offered, so the rest is offered again. False can come after
// part of the bytes has gone out.
bool write_all(const Descriptor& target, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = uninterrupted([&] { return ::write(target.number(), bytes.data(), bytes.size()); });
    if (count <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

}  // namespace

bool JobSpool::open() {
  if (file_) return true;
  const std::string directory = temporary_directory();
  // Not every file system supports O_TMPFILE. The fallback creates a named file and unlinks it at
  // once; the open descriptor keeps it alive.
  file_ = open_descriptor(directory, O_TMPFILE | O_RDWR);
  if (file_) return true;
  std::string name = directory + "/qta-job-XXXXXX";
  file_ = Descriptor(::mkostemp(name.data(), O_CLOEXEC));
  if (file_) ::unlink(name.c_str());
  return static_cast<bool>(file_);
}

// With 65,530 bytes gathered, 10 more make 65,540, which reaches the block size of 65,536, and all
// of them are written together.
bool JobSpool::append(std::string_view bytes) {
  gathered_.append(bytes);
  return gathered_.size() < block_size || write_gathered();
}

bool JobSpool::write_gathered() {
  if (gathered_.empty()) return true;
  if (!open()) return false;
  // Writing at size_ does not depend on the file position, which a child reading the job may have
  // moved. After a short write size_ and gathered_ stay unchanged, so another try covers the same
  // place.
  const ssize_t count = uninterrupted([&] {
    return ::pwrite(file_.number(), gathered_.data(), gathered_.size(), static_cast<off_t>(size_));
  });
  if (count != static_cast<ssize_t>(gathered_.size())) return false;
  size_ += gathered_.size();
  gathered_.clear();
  return true;
}

const Descriptor* JobSpool::rewound() {
  if (!write_gathered()) return nullptr;
  // An empty job has not opened a file yet, as write_gathered returns early for it. The child then
  // gets an empty file to read.
  if (!open()) return nullptr;
  ::lseek(file_.number(), 0, SEEK_SET);
  return &file_;
}

bool JobSpool::append_to(const Descriptor& target) {
  if (empty()) return true;
  // The job's own file is completed before the lock is taken, so other stations do not wait for
  // that.
  if (!write_gathered() || !hold_for_job(target)) return false;
  std::vector<char> block(block_size);
  for (std::uint64_t done = 0; done < size_;) {
    const ssize_t count = uninterrupted(
        [&] { return ::pread(file_.number(), block.data(), block.size(), static_cast<off_t>(done)); });
    if (count <= 0 || !write_all(target, {block.data(), static_cast<std::size_t>(count)})) return false;
    done += static_cast<std::uint64_t>(count);
  }
  // The next station's job must come behind this one, wherever the file's writes are kept for a while.
  const bool synced = ::fsync(target.number()) == 0 || errno == EINVAL || errno == EROFS;
  release_quietly(target.number(), job_range);
  return synced;
}

// size_ must go back to zero along with the file, since the next job's first block is written at
// that offset.
void JobSpool::clear() {
  file_ = Descriptor();
  size_ = 0;
  gathered_.clear();
}

bool hold_for_job(const Descriptor& target) {
  return wait_for([&] { return lock_exclusive(target.number(), job_range); });
}

bool try_to_hold_for_job(const Descriptor& target) {
  return lock_exclusive(target.number(), job_range) != DosError::lock_violation;
}

bool hold_directory(const Descriptor& directory) {
  return wait_for([&] {
    // LOCK_NB leaves the waiting to wait_for, since a blocking flock could outlast its deadline.
    // EWOULDBLOCK is translated to lock_violation, the one error that wait_for tries again on.
    if (uninterrupted([&] { return ::flock(directory.number(), LOCK_EX | LOCK_NB); }) == 0)
      return DosError::none;
    return errno == EWOULDBLOCK ? DosError::lock_violation : last_error();
  });
}

}  // namespace qta::host
