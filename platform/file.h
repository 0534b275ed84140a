#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/dos_error.h"

namespace qta {

enum class Access { read, read_write };

// What other handles, of this station or any other, may do while this one is open.
enum class Sharing { deny_all, deny_write, deny_none };

// Who keeps a shared file's reads and writes apart.
enum class Guard {
  // Each read and write takes the latch itself, and fails with lock_violation where another
  // handle has locked the region. For plain files.
  automatic,
  // Reads and writes go straight to the disk and the caller holds the latch around them.
  // For keyed files, whose locks lie far beyond their data.
  by_caller,
};

struct OpenMode {
  Access access = Access::read;
  Sharing sharing = Sharing::deny_none;
  Guard guard = Guard::automatic;
};

enum class LatchMode { shared, exclusive };

// An open file. It has no position: every transfer names its offset. Destroying it closes it and
// frees its locks; call close() to learn whether what was written reached the disk.
class File {
 public:
  virtual ~File() = default;

  // The number of bytes read, which is short only at the end of the file.
  virtual DosResult<std::size_t> read_at(std::uint64_t offset, std::span<char> buffer) = 0;
  // Writes all the bytes or fails, with disk_full where there was no room for them.
  virtual DosError write_at(std::uint64_t offset, std::string_view bytes) = 0;

  virtual DosResult<std::uint64_t> size() = 0;
  virtual DosError resize(std::uint64_t size) = 0;

  virtual DosResult<DateTime> modified() = 0;
  // Holds until the next write.
  virtual DosError set_modified(const DateTime& time) = 0;

  // One try; lock_violation when another handle holds any of the bytes. Locking bytes that this
  // handle already holds succeeds. A read-only handle may lock too.
  virtual DosError lock(std::uint64_t offset, std::uint64_t length) = 0;
  virtual DosError unlock(std::uint64_t offset, std::uint64_t length) = 0;

  // The latch keeps readers from seeing half a write. It waits, but gives up with lock_violation
  // after some seconds; it is held briefly, never nested, and never across a wait for a lock or a key.
  // It costs nothing on a file that no other handle can have open.
  virtual DosError latch(LatchMode mode) = 0;
  virtual void unlatch() = 0;

  // Makes room on the disk for the file to grow from its length to `size` bytes without changing its length,
  // so that writing up to there cannot find the disk full. A host that cannot reserve room does nothing.
  virtual DosError reserve(std::uint64_t /*size*/) { return DosError::none; }

  // Writes zeros from `from` up to `to`, room made ahead for later writes. The host writes them a page at a
  // time, since it counts a later small write as the whole piece of its cache that it falls into, and keeps
  // in one piece what came in one write.
  virtual DosError write_zeros(std::uint64_t from, std::uint64_t to) {
    constexpr std::uint64_t most_at_once = 1024 * 1024;
    const std::string zeros(static_cast<std::size_t>(std::min(most_at_once, to > from ? to - from : 0)),
                            '\0');
    for (std::uint64_t at = from; at < to; at += zeros.size()) {
      const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(zeros.size(), to - at));
      if (const DosError error = write_at(at, std::string_view(zeros).substr(0, length)); failed(error))
        return error;
    }
    return DosError::none;
  }

  // Copies up to `length` bytes of `source`, from its offset `from`, to this file at `to`, in the host and
  // without bringing them through memory; the count is short only where the source ends. A pair of files that
  // the host cannot copy between fails with invalid_function, and the caller copies through memory instead.
  virtual DosResult<std::uint64_t> copy_from(File& /*source*/, std::uint64_t /*from*/, std::uint64_t /*to*/,
                                             std::uint64_t /*length*/) {
    return DosError::invalid_function;
  }
  // The file that this one hands its work to, for a copy between two of them; itself where there is none.
  virtual File& underlying() { return *this; }
  // While this handle has the file to itself, so that no other handle reads, writes or locks it, a number
  // for this stretch of sole use, which no later stretch shares; 0 while others may use the file.
  virtual std::uint64_t sole_use_stretch() { return 0; }
  // Counts this handle among those that use the file from now on, as its first latch or lock does, so that a
  // handle that has the file to itself gives that up before this one writes it without either. It may wait
  // as a latch does.
  virtual DosError start_using() { return DosError::none; }
  // Starts using the file, and takes it to itself where nobody else uses it, as a latch may: the stretch of
  // sole use, or 0 where others use the file too.
  virtual std::uint64_t take_to_itself() { return 0; }
  // Whether the file lies on a disk of this machine, whose locks only closing the handle gives up: no server
  // can forget them.
  virtual bool locks_kept_here() { return false; }

  // Sets the disk to work on bytes written to the range, without waiting for it, so that a sync to come has
  // less left to do. It promises nothing: only a sync does. A host that cannot does nothing.
  virtual void start_writing_back(std::uint64_t /*offset*/, std::uint64_t /*length*/) {}

  // Returns once everything written is on the disk.
  virtual DosError sync() = 0;
  // The same for a file whose length has not changed since it was last synced: only the data goes to the
  // disk, which may be much quicker.
  virtual DosError sync_data() { return sync(); }
  // Writes the bytes, which lie within the file's length as it was last synced, and returns once they are on
  // the disk, as sync_data() would have them; whatever else was written and not synced may reach the disk
  // later, or not at all. A host that cannot sync a part of a file alone syncs all of its data.
  virtual DosError write_synced(std::uint64_t offset, std::string_view bytes) {
    if (const DosError error = write_at(offset, bytes); failed(error)) return error;
    return sync_data();
  }
  // Syncs a file that was written, then closes it. Nothing may be called afterwards.
  virtual DosError close() = 0;
};

using FileHandle = std::unique_ptr<File>;

// Holds a file's latch for a scope. Test error() before relying on it.
class Latch {
 public:
  Latch(File& file, LatchMode mode) : file_(file), error_(file.latch(mode)) {}
  ~Latch() {
    if (!failed(error_)) file_.unlatch();
  }
  Latch(const Latch&) = delete;
  Latch& operator=(const Latch&) = delete;

  DosError error() const { return error_; }

 private:
  File& file_;
  DosError error_;
};

}  // namespace qta
