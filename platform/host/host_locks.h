#pragma once

#include <cstdint>

#include "platform/dos_error.h"

// Open-file-description locks, and the bytes of every file that stations lock to talk to each other.
// The bytes lie far beyond any data and are never written:
//
//   0 .. 2^40-1   programs' own byte-range locks
//   2^40 + 0      the doorway: somebody is opening, removing or renaming the file
//        + 2      a handle reads, which every handle does
//        + 3      a handle writes
//        + 4      a handle denies writing
//        + 5      a handle denies reading
//        + 8      the latch: shared by readers, exclusive for a writer
//        + 10     somebody waits for the latch
//        + 12     a handle uses the file, from its first latch or lock on; exclusive for one that has the
//                 file to itself, and reads, writes and locks it without the host while nobody else uses it
//        + 14     somebody waits to use the latch of a file that a handle has to itself
//
// A read-only descriptor cannot take an exclusive lock, so all but the latch are shared locks that
// serve as marks: one sets one's own and looks for those of others.

namespace qta::host {

struct ByteRange {
  std::uint64_t start = 0;
  std::uint64_t length = 1;

  std::uint64_t end() const { return start + length; }
};

namespace reserved {
inline constexpr std::uint64_t start = std::uint64_t{1} << 40;
inline constexpr ByteRange doorway{start};
inline constexpr ByteRange reads{start + 2};
inline constexpr ByteRange writes{start + 3};
inline constexpr ByteRange denies_writing{start + 4};
inline constexpr ByteRange denies_reading{start + 5};
inline constexpr ByteRange latch{start + 8};
inline constexpr ByteRange latch_wanted{start + 10};
inline constexpr ByteRange latch_users{start + 12};
inline constexpr ByteRange latch_users_wanted{start + 14};
inline constexpr ByteRange everything{0, start + 16};
}  // namespace reserved

// None of these waits, and no range may be empty. Another descriptor in the way is lock_violation.
DosError lock_shared(int descriptor, ByteRange range);
DosError lock_exclusive(int descriptor, ByteRange range);
DosError release(int descriptor, ByteRange range);
// Whether no other descriptor has a lock of either kind on any of the bytes.
DosError check_unlocked(int descriptor, ByteRange range);

// For a release whose failure nobody could act on; closing the descriptor frees the lock at the latest.
inline void release_quietly(int descriptor, ByteRange range) {
  static_cast<void>(release(descriptor, range));
}

}  // namespace qta::host
