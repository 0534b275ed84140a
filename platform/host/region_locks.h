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

  DosError lock(ByteRange range);
  DosError unlock(ByteRange range);
  // lock_violation when another handle has locked any of the bytes.
  DosError check_free(ByteRange range) const;

 private:
  DosError lock_as_reader(ByteRange range);

  int descriptor_;
  Access access_;
  std::vector<ByteRange> held_as_reader_;
};

}  // namespace qta::host
