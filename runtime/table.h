#pragma once

#include <iterator>
#include <optional>
#include <string>

#include "runtime/keyed_file.h"
#include "support/fields.h"

namespace qta {

// A record together with its place in the file.
template <DiskRecord Record>
struct Row : Record {
  RecordPosition position = 0;

  Record& record() { return *this; }
  const Record& record() const { return *this; }
};

// A keyed file of one record type:
//
//   Table<GlMasterRecord> accounts(rt, name, "General Ledger Master File");
//   if (auto failure = rt_openfiles(rt, {accounts, lines})) ...
//   if (auto account = accounts.find(key)) {
//     account->current_activity += amount;
//     accounts.rewrite(*account);
//   }
//   for (auto& line : lines.scan(1, account_key)) ...
//
// The type may be only the beginning of the file's records: what lies behind it survives a rewrite.
template <DiskRecord Record>
class Table : public KeyedFile {
 public:
  using KeyedFile::KeyedFile;
  class Scan;

  Row<Record> fetch(RecordPosition position) const {
    Row<Record> row{record_from<Record>(rt_fetch(position))};
    row.position = position;
    return row;
  }

  std::optional<Row<Record>> fetch(const std::optional<KeyEntry>& key) const {
    if (!key) return std::nullopt;
    return fetch(key->position);
  }

  std::optional<Row<Record>> find(std::string_view key_text, int key_number = 1) const {
    return fetch(find_key(key_text, key_number));
  }

  // In key order, all records whose key begins with the prefix. The loop may rewrite or remove its record.
  Scan scan(int key_number = 1, std::string_view prefix = "") const {
    return Scan(*this, key_number, prefix);
  }

  // Leaves the keys as they are.
  void rewrite(const Row<Record>& row) const { rt_rewrite(row.position, bytes_of(row.record())); }

  RecordPosition add(const Record& record) const { return rt_addrec(bytes_of(record), record.keys()); }
  void remove(const Row<Record>& row) const { rt_delrec(row.position, row.keys()); }
  Status create() const { return rt_create(runtime(), name, Record::layout()); }
};

template <DiskRecord Record>
class Table<Record>::Scan {
 public:
  Scan(const Table& table, int key_number, std::string_view prefix)
      : table_(table),
        prefix_(prefix),
        key_(prefix.empty() ? table.rt_keyread(ReadMode::first, {key_number})
                            : table.find_prefix(prefix, key_number)) {
    fetch();
  }

  // The key of the record at hand.
  const KeyEntry& key() const { return key_.value(); }

  struct Iterator {
    Scan* scan;

    Row<Record>& operator*() const { return scan->row_; }
    void operator++() { scan->advance(); }
    bool operator==(std::default_sentinel_t) const { return !scan->key_; }
  };
  Iterator begin() { return {this}; }
  std::default_sentinel_t end() const { return {}; }

 private:
  void advance() {
    key_ = table_.rt_keyread(ReadMode::next, std::move(*key_));
    if (key_ && !key_->text.starts_with(prefix_)) key_.reset();
    fetch();
  }

  void fetch() {
    if (key_) row_ = table_.fetch(key_->position);
  }

  Table table_;
  std::string prefix_;
  std::optional<KeyEntry> key_;
  Row<Record> row_{};
};

}  // namespace qta
