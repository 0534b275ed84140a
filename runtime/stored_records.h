#pragma once

#include <iterator>
#include <memory>
#include <optional>
#include <string_view>

#include "runtime/runtime.h"
#include "support/fields.h"

namespace qta {

namespace keyed {
class RecordScan;
}  // namespace keyed

// The records of a keyed file that its first key leads to, as they lie on the disk, read in large blocks:
// for reading a whole file that no program changes meanwhile. It holds the file against writers while it
// lasts, and throws FileError when it cannot be read.
class StoredRecordScan {
 public:
  StoredRecordScan(Runtime& rt, FileEntry file);
  ~StoredRecordScan();

  // The bytes last until the next call; nothing at the end.
  std::optional<std::string_view> next();

 private:
  FileEntry file_;
  std::unique_ptr<keyed::RecordScan> scan_;
};

//   for (const GlTransactionRecord& line : StoredRecords<GlTransactionRecord>(rt, old_lines)) ...
template <DiskRecord Record>
class StoredRecords {
 public:
  StoredRecords(Runtime& rt, FileEntry file) : scan_(rt, std::move(file)) { advance(); }

  struct Iterator {
    StoredRecords* records;

    const Record& operator*() const { return records->record_; }
    void operator++() { records->advance(); }
    bool operator==(std::default_sentinel_t) const { return !records->more_; }
  };
  Iterator begin() { return {this}; }
  std::default_sentinel_t end() const { return {}; }

 private:
  void advance() {
    const std::optional<std::string_view> bytes = scan_.next();
    more_ = bytes.has_value();
    if (more_) record_ = record_from<Record>(*bytes);
  }

  StoredRecordScan scan_;
  Record record_{};
  bool more_ = false;
};

}  // namespace qta
