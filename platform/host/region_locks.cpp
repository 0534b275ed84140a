#include "platform/host/region_locks.h"

#include <algorithm>

namespace qta::host {
namespace {

ByteRange below_reserved(ByteRange range) {
  const std::uint64_t start = std::min(range.start, reserved::start);
  return {start, std::min(range.length, reserved::start - start)};
}

std::vector<ByteRange> without(const std::vector<ByteRange>& ranges, ByteRange gap) {
  std::vector<ByteRange> rest;
  for (const ByteRange range : ranges) {
    const std::uint64_t end_before = std::min(range.end(), gap.start);
    const std::uint64_t start_after = std::max(range.start, gap.end());
    if (range.start < end_before) rest.push_back({range.start, end_before - range.start});
    if (start_after < range.end()) rest.push_back({start_after, range.end() - start_after});
  }
  return rest;
}

}  // namespace

DosError RegionLocks::lock(ByteRange range) {
  if (range.start >= reserved::start) return DosError::invalid_parameter;
  range = below_reserved(range);
  if (range.length == 0) return DosError::none;
  return access_ == Access::read_write ? lock_exclusive(descriptor_, range) : lock_as_reader(range);
}

DosError RegionLocks::unlock(ByteRange range) {
  range = below_reserved(range);
  if (range.length == 0) return DosError::none;
  held_as_reader_ = without(held_as_reader_, range);
  return release(descriptor_, range);
}

DosError RegionLocks::check_free(ByteRange range) const {
  range = below_reserved(range);
  return range.length == 0 ? DosError::none : check_unlocked(descriptor_, range);
}

// A shared lock keeps writers' locks out but not those of other readers, so the bytes are looked at
// again once it is set. The loser of a race gives back what it did not hold before.
DosError RegionLocks::lock_as_reader(ByteRange range) {
  std::vector<ByteRange> gained = {range};
  for (const ByteRange held : held_as_reader_) gained = without(gained, held);
  if (gained.empty()) return DosError::none;

  DosError error = check_unlocked(descriptor_, range);
  if (!failed(error)) error = lock_shared(descriptor_, range);
  if (!failed(error)) error = check_unlocked(descriptor_, range);
  for (const ByteRange piece : gained) {
    if (failed(error))
      release_quietly(descriptor_, piece);
    else
      held_as_reader_.push_back(piece);
  }
  return error;
}

}  // namespace qta::host
