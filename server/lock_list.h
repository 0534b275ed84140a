#pragma once

#include <utility>
#include <vector>

#include "server/file_set.h"

namespace qta::server {

// Locks and unlocks lists of records of the open set. Every station takes them in the order of file and
// position, so no two can each hold a part of what the other wants. A list that fails gives back what it
// locked itself, and nothing that the station held before.
class LockList {
 public:
  LockList(FileSet& set, KeyedFileEngine& engine, Clock& clock) : set_(set), engine_(engine), clock_(clock) {}

  Status lock(const std::vector<LockEntry>& entries, int& failing_entry);
  Status unlock(const std::vector<LockEntry>& entries, int& failing_entry);

 private:
  // What one call has locked so far.
  struct Taken {
    std::vector<LockEntry> regions;                       // of plain files
    std::vector<std::pair<int, RecordPosition>> records;  // engine number and position
  };

  Status check(const std::vector<LockEntry>& entries, int& failing_entry);
  Status lock_entry(const LockEntry& entry, Taken& taken);
  Status lock_region(File& file, const LockEntry& entry);
  void give_back(const Taken& taken);
  void unlock_entry(const LockEntry& entry);

  FileSet& set_;
  KeyedFileEngine& engine_;
  Clock& clock_;
};

}  // namespace qta::server
