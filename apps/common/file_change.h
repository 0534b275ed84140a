#pragma once

#include <functional>
#include <string_view>

#include "runtime/table.h"

namespace qta {

// Writes to files that belong together, made all or none at any stopping point, a kill or a power cut
// included:
//
//   FileChange::make(rt, [&](FileChange& change) {
//     change.add(lines, line);
//     change.rewrite(accounts, account);
//   });
//
// or, where the writes go through the tables themselves:
//
//   FileChange change(rt);
//   ...writes...
//   change.commit();
//
// Until the commit no other station sees any of the writes, and the locks that they took or gave up stay
// held. A change that ends without its commit, by an error or any other way, leaves the files as they were;
// a commit that throws FileError has made nothing either. Changes nest: the outermost commit commits. A
// change must not wait for a key.
class FileChange {
 public:
  // The description of the FileError that a change throws when it cannot begin or commit: the change failed
  // as a whole, and the error's text says why, not which file.
  static constexpr std::string_view failure_description = "files of the change";

  explicit FileChange(Runtime& rt);
  ~FileChange();
  FileChange(const FileChange&) = delete;
  FileChange& operator=(const FileChange&) = delete;

  void commit();

  static void make(Runtime& rt, const std::function<void(FileChange&)>& writes);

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

  static bool failed_whole(const FileError& error) { return error.description() == failure_description; }

 private:
  Runtime& rt_;
  bool open_ = true;
};

}  // namespace qta
