/*
 * Carries out reads, writes, size changes and locks on one file of a mounted volume. A handle
 * keeps only the place of its directory slot: work on the data or the date loads the slot anew,
 * follows its cluster chain through the volume, and a change stores the slot again. Handles of the
 * same file meet in the volume's open_files, which the constructor joins and release() leaves, and
 * the sharing and lock checks walk that list. Faults thrown on the way become DOS errors in
 * guarded().
 */
#include "platform/diskette/diskette_file.h"

#include <algorithm>

namespace qta::diskette {
namespace {

bool allows(OpenMode holder, OpenMode other) {
  return holder.sharing == Sharing::deny_none ||
         (holder.sharing == Sharing::deny_write && other.access == Access::read);
}

}  // namespace

DisketteFile::DisketteFile(std::shared_ptr<Volume> volume, std::uint64_t place, OpenMode mode, Clock& clock)
    : volume_(std::move(volume)), place_(place), mode_(mode), clock_(clock) {
  // Both directions count: the older handle must allow the new one's access, and the new one the
  // older's. A refusal throws before push_back, so a handle that failed to open is never in the
  // list.
  for (const DisketteFile* other : volume_->open_files)
    if (other->place_ == place && !(allows(other->mode_, mode) && allows(mode, other->mode_)))
      throw Fault{DosError::sharing_violation};
  volume_->open_files.push_back(this);
}

DisketteFile::~DisketteFile() { release(); }

void DisketteFile::release() {
  // After a successful close() the pointer is null, so the destructor's second call does nothing.
  if (volume_) std::erase(volume_->open_files, this);
  volume_.reset();
}

bool DisketteFile::is_open(const Volume& volume, std::uint64_t place) {
  return std::any_of(volume.open_files.begin(), volume.open_files.end(),
                     [&](const DisketteFile* file) { return file->place_ == place; });
}

Slot DisketteFile::slot() const { return load_slot(*volume_, place_).slot; }

Chain DisketteFile::chain_of(const Slot& slot) const {
  Chain chain = volume_->chain(slot.first_cluster);
  // A chain may be longer than the size needs, but not shorter: with clusters of 1024 bytes, a
  // size of 1025 needs two. grow() and record_change() rely on this.
  if (chain.size() < volume_->clusters_for(slot.size)) throw Fault{DosError::data_error};
  return chain;
}

DosResult<std::size_t> DisketteFile::read_at(std::uint64_t offset, std::span<char> buffer) {
  return guarded([&]() -> DosResult<std::size_t> {
    require_unlocked({offset, offset + buffer.size()});
    const Slot now = slot();
    if (offset >= now.size) return std::size_t{0};
    // A read across the end is cut short: 50 bytes asked for at offset 90 of a 100-byte file give
    // 10.
    const std::size_t length = std::min<std::uint64_t>(buffer.size(), now.size - offset);
    return volume_->read(chain_of(now), offset, length).copy(buffer.data(), length);
  });
}

void DisketteFile::begin_change() {
  if (mode_.access != Access::read_write) throw Fault{DosError::access_denied};
  // Set before the first byte is written, so that a change that fails halfway is still synced.
  unsynced_ = true;
}

// The last cluster may hold anything behind the old end, and that must read as zeros from now on.
void DisketteFile::grow(const Slot& slot, Chain& chain, std::uint64_t size) {
  if (size <= slot.size) return;
  const std::uint64_t room = chain.size() * volume_->cluster_bytes();
  // The subtraction cannot wrap, because chain_of() has ensured that room covers the old size.
  // With clusters of 1024 bytes, growing from 100 to 3000 zeroes bytes 100 to 1023 here, and
  // extend() then adds two clusters that are already zeroed.
  volume_->write(chain, slot.size, std::string(std::min(room, size) - slot.size, '\0'));
  volume_->extend(chain, volume_->clusters_for(size));
}

void DisketteFile::record_change(Slot slot, const Chain& chain, std::uint64_t size) {
  // An empty file names cluster 0, which chain() reads back as no clusters; front() is not
  // evaluated then, as the chain may be empty.
  slot.first_cluster = static_cast<std::uint16_t>(size == 0 ? 0 : chain.front());
  slot.size = static_cast<std::uint32_t>(size);
  slot.attributes |= attribute::archive;
  slot.set_modified(clock_.now());
  store_slot(*volume_, {place_, slot});
}

DosError DisketteFile::write_at(std::uint64_t offset, std::string_view bytes) {
  return guarded([&] {
    begin_change();
    if (bytes.empty()) return DosError::none;
    const std::uint64_t end = offset + bytes.size();
    require_unlocked({offset, end});
    const Slot before = slot();
    Chain chain = chain_of(before);
    grow(before, chain, end);
    volume_->write(chain, offset, bytes);
    record_change(before, chain, std::max<std::uint64_t>(end, before.size));
    return DosError::none;
  });
}

// Clusters are taken before the directory names them and freed after it has let them go.
DosError DisketteFile::resize(std::uint64_t size) {
  return guarded([&] {
    begin_change();
    const Slot before = slot();
    Chain chain = chain_of(before);
    grow(before, chain, size);
    record_change(before, chain, size);
    volume_->shorten(chain, volume_->clusters_for(size));
    return DosError::none;
  });
}

DosResult<std::uint64_t> DisketteFile::size() {
  return guarded([&]() -> DosResult<std::uint64_t> { return std::uint64_t{slot().size}; });
}

DosResult<DateTime> DisketteFile::modified() {
  return guarded([&]() -> DosResult<DateTime> { return slot().modified(); });
}

DosError DisketteFile::set_modified(const DateTime& time) {
  return guarded([&] {
    Slot stamped = slot();
    stamped.set_modified(time);
    store_slot(*volume_, {place_, stamped});
    unsynced_ = true;
    return DosError::none;
  });
}

bool DisketteFile::locked_by_another(Region region) const {
  for (const DisketteFile* other : volume_->open_files) {
    // A handle's own locks never stand in its way. Regions exclude their end, so 0 to 10 and 10 to
    // 20 do not collide.
    if (other == this || other->place_ != place_) continue;
    for (const Region& held : other->locks_)
      if (held.start < region.end && region.start < held.end) return true;
  }
  return false;
}

void DisketteFile::require_unlocked(Region region) const {
  if (mode_.guard == Guard::automatic && locked_by_another(region)) throw Fault{DosError::lock_violation};
}

DosError DisketteFile::lock(std::uint64_t offset, std::uint64_t length) {
  if (locked_by_another({offset, offset + length})) return DosError::lock_violation;
  locks_.push_back({offset, offset + length});
  return DosError::none;
}

DosError DisketteFile::unlock(std::uint64_t offset, std::uint64_t length) {
  std::vector<Region> kept;
  // Cuts the range out of each held region, whatever ranges were locked: freeing 20 bytes at 40
  // from a lock on 0 to 100 leaves 0 to 40 and 60 to 100.
  for (const Region& held : locks_) {
    if (held.start < offset) kept.push_back({held.start, std::min(held.end, offset)});
    if (held.end > offset + length) kept.push_back({std::max(held.start, offset + length), held.end});
  }
  locks_ = std::move(kept);
  return DosError::none;
}

DosError DisketteFile::sync() {
  return guarded([&] {
    // Image::sync() refuses a write-protected disk, so a handle that changed nothing must not call
    // it, or it could not close. When the sync throws, unsynced_ stays set and the next call tries
    // again.
    if (unsynced_) volume_->image().sync();
    unsynced_ = false;
    return DosError::none;
  });
}

DosError DisketteFile::close() {
  const DosError error = sync();
  // After a failed sync the handle stays open and keeps its locks, so the caller can try to close
  // again.
  if (!failed(error)) release();
  return error;
}

}  // namespace qta::diskette
