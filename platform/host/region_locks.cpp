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

bool overlaps(const std::vector<ByteRange>& ranges, ByteRange range) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [&](ByteRange held) { return held.start < range.end() && range.start < held.end(); });
}

}  // namespace

DosError RegionLocks::lock(ByteRange range, bool file_alone) {
  if (range.start >= reserved::start) return DosError::invalid_parameter;
  range = below_reserved(range);
  if (range.length == 0) return DosError::none;
  if (access_ != Access::read_write) return lock_as_reader(range);
  if (file_alone) {
    noted_.push_back(range);
    return DosError::none;
  }
  const DosError error = lock_exclusive(descriptor_, range);
  if (!failed(error)) held_as_writer_.push_back(range);
  return error;
}

// Bytes that were only noted need no call of the host; any others are released there, held or not.
DosError RegionLocks::unlock(ByteRange range) {
  range = below_reserved(range);
  if (range.length == 0) return DosError::none;
  const bool noted = overlaps(noted_, range);
  noted_ = without(noted_, range);
  if (noted && !overlaps(held_as_writer_, range)) return DosError::none;
  held_as_reader_ = without(held_as_reader_, range);
  held_as_writer_ = without(held_as_writer_, range);
  return release(descriptor_, range);
}

DosError RegionLocks::take_those_noted() {
  for (std::size_t taken = 0; taken < noted_.size(); ++taken) {
    if (const DosError error = lock_exclusive(descriptor_, noted_[taken]); failed(error)) {
      // Bytes that the handle held before stay held: only those taken here are given back.
      for (std::size_t index = 0; index < taken; ++index) {
        std::vector<ByteRange> gained = {noted_[index]};
        for (const ByteRange held : held_as_writer_) gained = without(gained, held);
        for (const ByteRange piece : gained) release_quietly(descriptor_, piece);
      }
      return error;
    }
  }
  held_as_writer_.insert(held_as_writer_.end(), noted_.begin(), noted_.end());
  noted_.clear();
  return DosError::none;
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
