/*
 * Opens files for sharing with everyone and moves bytes under a latch held for one transfer at a
 * time. Since the files are opened with the guard left to the caller, reads take a shared latch
 * and writes an exclusive one. Byte-range locks are separate and last for a scope.
 */
#include "addon/library/file_access.h"

#include "addon/library/paths.h"

namespace qta::addon {
namespace {

constexpr int lock_wait_milliseconds = 5000;

// The caller must hold the latch. The result is cut to the count actually read.
DosResult<std::string> read_under_latch(File& file, std::uint64_t offset, std::size_t length) {
  std::string bytes(length, '\0');
  const auto count = file.read_at(offset, bytes);
  if (!count) return count.error();
  bytes.resize(*count);
  return bytes;
}

}  // namespace

DosResult<FileHandle> open_shared(FileSystem& files, std::string_view path, Access access) {
  return files.open(path, {access, Sharing::deny_none, Guard::by_caller});
}

DosResult<FoundFile> pathopen(Station& station, const std::string& name, Access access) {
  auto here = open_shared(station.files(), name, access);
  if (here) return FoundFile{name, std::move(*here)};
  // A directory where the open fails for whatever reason is passed over, and the search goes on.
  for (const std::string& directory : station.programs().path_directories()) {
    const std::string path = as_directory(directory) + name;
    if (auto there = open_shared(station.files(), path, access)) return FoundFile{path, std::move(*there)};
  }
  // Errors met along PATH are dropped in favour of the one from the current directory.
  return here.error();
}

DosResult<std::string> read_bytes(File& file, std::uint64_t offset, std::size_t length) {
  const Latch latch(file, LatchMode::shared);
  if (failed(latch.error())) return latch.error();
  return read_under_latch(file, offset, length);
}

DosResult<std::string> read_whole(File& file) {
  const Latch latch(file, LatchMode::shared);
  if (failed(latch.error())) return latch.error();
  const auto size = file.size();
  if (!size) return size.error();
  // One latch covers both the size and the read, so a writer that takes the latch cannot change
  // the file between them.
  return read_under_latch(file, 0, *size);
}

DosError write_bytes(File& file, std::uint64_t offset, std::string_view bytes) {
  const Latch latch(file, LatchMode::exclusive);
  return failed(latch.error()) ? latch.error() : file.write_at(offset, bytes);
}

RangeLock::RangeLock(Clock& clock, File& file, std::uint64_t offset, std::uint64_t length)
    : file_(file), offset_(offset), length_(length) {
  // Only a lock violation is tried again, until the backoff gives up. Other errors end the wait at
  // once, and held_ stays false without an exception.
  Backoff backoff(clock, lock_wait_milliseconds);
  DosError error = file.lock(offset, length);
  while (error == DosError::lock_violation && backoff.pause()) error = file.lock(offset, length);
  held_ = !failed(error);
}

RangeLock::~RangeLock() {
  // Should this fail, the lock goes when the file is closed.
  if (held_) static_cast<void>(file_.unlock(offset_, length_));
}

}  // namespace qta::addon
