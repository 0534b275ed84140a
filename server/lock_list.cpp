/*
 * Locks and unlocks whole lists of records: when one entry cannot be locked, the locks that the
 * call has taken so far are given back. check() refuses a faulty list before anything is locked,
 * locking_order() fixes the sequence, and lock_entry() notes in `taken` what it obtains, which is
 * what give_back() later undoes. Records of data files are locked through the engine, plain files
 * as regions of bytes.
 */
#include "server/lock_list.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <tuple>

namespace qta::server {
namespace {

constexpr std::uint64_t plain_lock_unit = 128;
constexpr int plain_lock_patience_milliseconds = 2000;

// Lists over the same records come out in the same order however the caller arranged them, which
// keeps two stations from each holding what the other waits for. Places are returned, not entries,
// so that lock() can report a failure in the caller's numbering: first positions 900 and 300 in
// one file give 1, 0.
std::vector<int> locking_order(const std::vector<LockEntry>& entries) {
  std::vector<int> places(entries.size());
  std::iota(places.begin(), places.end(), 0);
  const auto rank = [&](int place) { return std::tuple(entries[place].file, entries[place].first, place); };
  std::sort(places.begin(), places.end(), [&](int first, int second) { return rank(first) < rank(second); });
  return places;
}

// Position 0 of a keyed data file is its header. An entry without records is harmless whatever it names.
bool acceptable(const SetFile& file, const LockEntry& entry) {
  if (entry.count <= 0) return entry.count == 0;
  if (file.plain) return entry.first != 0;
  // The position of the last record: 512 with a record_length of 100 and a count of 3 gives 712.
  // The sum is made in 64 bits so that it can exceed RecordPosition and be refused, where a
  // narrower one would wrap.
  const std::uint64_t last = entry.first + std::uint64_t{file.record_length} * (entry.count - 1);
  if (last > std::numeric_limits<RecordPosition>::max()) return false;
  return entry.first == 0 || file.is_record_position(entry.first);
}

// Plain entries count units from 1: first 3 with count 2 covers 256 bytes from offset 256. A first
// of 0 has no offset, which is why acceptable() refuses it.
std::uint64_t region_start(const LockEntry& entry) { return (entry.first - 1) * plain_lock_unit; }
std::uint64_t region_length(const LockEntry& entry) { return entry.count * plain_lock_unit; }

}  // namespace

Status LockList::check(const std::vector<LockEntry>& entries, int& failing_entry) {
  // Entries are numbered from 1 for the caller, and 0 means that no single entry is to blame, as
  // with an empty or overlong list.
  failing_entry = 0;
  if (entries.empty() || entries.size() > most_locks_in_list) return ST_BADARG;
  for (const LockEntry& entry : entries) {
    ++failing_entry;
    const SetFile* file = set_.find(entry.file);
    if (file == nullptr) return ST_NOTOPEN;
    if (!acceptable(*file, entry)) return ST_BADARG;
  }
  failing_entry = 0;
  return ST_OK;
}

Status LockList::lock(const std::vector<LockEntry>& entries, int& failing_entry) {
  if (const Status status = check(entries, failing_entry); failed(status)) return status;
  Taken taken;
  for (const int place : locking_order(entries)) {
    const Status status = lock_entry(entries[place], taken);
    if (!failed(status)) continue;
    failing_entry = place + 1;
    give_back(taken);
    return status;
  }
  return ST_OK;
}

Status LockList::unlock(const std::vector<LockEntry>& entries, int& failing_entry) {
  if (const Status status = check(entries, failing_entry); failed(status)) return status;
  const std::vector<int> order = locking_order(entries);
  for (auto place = order.rbegin(); place != order.rend(); ++place) unlock_entry(entries[*place]);
  return ST_OK;
}

// A record that the station holds already, from before the call or from an earlier entry, counts as locked.
Status LockList::lock_entry(const LockEntry& entry, Taken& taken) {
  const SetFile& file = *set_.find(entry.file);
  if (file.plain) {
    const Status status = lock_region(*file.plain, entry);
    if (!failed(status) && entry.count > 0) taken.regions.push_back(entry);
    return status;
  }
  if (!file.data) return ST_NOTOPEN;
  for (int done = 0; done < entry.count; ++done) {
    const RecordPosition position = entry.first + done * file.record_length;
    // A record skipped here stays out of `taken`, so a failure further on does not release a lock
    // that was held before the call.
    if (engine_.holds_record_lock(*file.data, position)) continue;
    const KeyedError error = engine_.kflockrec(*file.data, RecordLockAction::lock, position);
    if (failed(error)) return error == KE_LOCKREC ? ST_INUSE : ST_ERROR;
    // Records are noted one by one, so an entry that fails at its third record still has its first
    // two given back.
    taken.records.emplace_back(*file.data, position);
  }
  return ST_OK;
}

Status LockList::lock_region(File& file, const LockEntry& entry) {
  if (entry.count == 0) return ST_OK;
  for (Backoff backoff(clock_, plain_lock_patience_milliseconds);;) {
    const DosError error = file.lock(region_start(entry), region_length(entry));
    // Only a lock violation is waited out, until the patience is used up; other errors end the
    // attempt at once.
    if (error != DosError::lock_violation) return failed(error) ? ST_ERROR : ST_OK;
    if (!backoff.pause()) return ST_INUSE;
  }
}

// Failures are not reported, and do not displace the error that the engine has to tell.
void LockList::give_back(const Taken& taken) {
  for (auto region = taken.regions.rbegin(); region != taken.regions.rend(); ++region) unlock_entry(*region);
  const KeyedError last_error = engine_.last_error();
  for (auto record = taken.records.rbegin(); record != taken.records.rend(); ++record)
    static_cast<void>(engine_.kflockrec(record->first, RecordLockAction::unlock, record->second));
  engine_.set_last_error(last_error);
}

void LockList::unlock_entry(const LockEntry& entry) {
  const SetFile& file = *set_.find(entry.file);
  if (file.plain && entry.count > 0)
    static_cast<void>(file.plain->unlock(region_start(entry), region_length(entry)));
  const KeyedError last_error = engine_.last_error();
  // Unlike give_back(), this asks for the release of each record of the entry, including those
  // that lock() found already held.
  for (int record = 0; file.data && record < entry.count; ++record) {
    static_cast<void>(
        engine_.kflockrec(*file.data, RecordLockAction::unlock, entry.first + record * file.record_length));
  }
  engine_.set_last_error(last_error);
}

}  // namespace qta::server
