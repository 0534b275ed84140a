#pragma once

#include <functional>
#include <vector>

#include "runtime/table.h"

namespace qta {

// A change failed and could not be taken back either, so part of it may be on the disk.
class PostingInDoubt : public FileError {
 public:
  explicit PostingInDoubt(const FileError& cause) : FileError(cause) {}
};

// Writes to open keyed files that belong together, each with the way to take it back:
//
//   FileChange::make([&](FileChange& change) {
//     change.add(lines, line);
//     change.rewrite(accounts, account);
//   });
//
// When one of them throws FileError the earlier ones are taken back, and the error goes on to the caller.
class FileChange {
 public:
  static void make(const std::function<void(FileChange&)>& writes);

  template <class Record>
  RecordPosition add(const Table<Record>& file, const Record& record) {
    return add(file, bytes_of(record), record.keys());
  }
  RecordPosition add(const KeyedFile& file, std::string_view bytes, const KeyTexts& keys);

  template <class Record>
  void rewrite(const Table<Record>& file, const Row<Record>& row) {
    rewrite(file, row.position, bytes_of(row.record()));
  }
  void rewrite(const KeyedFile& file, RecordPosition position, std::string_view bytes);

  template <class Record>
  void remove(const Table<Record>& file, const Row<Record>& row) {
    remove(file, row.position, row.keys());
  }
  void remove(const KeyedFile& file, RecordPosition position, const KeyTexts& keys);

 private:
  FileChange() = default;
  void take_back(const FileError& cause);
  void free_removed_records();

  std::vector<std::function<void()>> undoings_;
  std::vector<std::pair<KeyedFile, RecordPosition>> removed_;
};

}  // namespace qta
