#pragma once

#include <vector>

#include "platform/file.h"
#include "platform/host/host_locks.h"

namespace qta::host {

// The byte-range locks that a program takes through one descriptor. Ranges are cut off where the
// reserved bytes begin, so that no lock or unlock of a program disturbs sharing modes or the latch.
class RegionLocks {
 public:
  RegionLocks(int descriptor, Access access) : descriptor_(descriptor), access_(access) {}

  // A handle that has its file to itself only notes the bytes that it locks: nobody else can lock any
  // until it gives the file up, and it takes them from the host then (take_those_noted).
  DosError lock(ByteRange range, bool file_alone = false);
  DosError unlock(ByteRange range);
  // lock_violation when another handle has locked any of the bytes.
  DosError check_free(ByteRange range) const;
  // Before the handle shares the file again. Where the host refuses any, none of them is taken.
  DosError take_those_noted();

 private:
  DosError lock_as_reader(ByteRange range);

  int descriptor_;
  Access access_;
  std::vector<ByteRange> held_as_reader_;
  std::vector<ByteRange> held_as_writer_;
  std::vector<ByteRange> noted_;
};

}  // namespace qta::host
