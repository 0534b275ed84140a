#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "records/keyed_layout.h"
#include "runtime/runtime.h"
#include "server/gate.h"
#include "support/fields.h"

namespace qta {

namespace keyed {
class KeyedFileBuilder;
struct BulkFailure;
}  // namespace keyed

// A file could not be written because the disk is full.
class DiskFullError : public FileError {
 public:
  DiskFullError(const std::string& action, const std::string& file_name, std::string description)
      : FileError(ST_ERROR, action, file_name + ": the disk is full", std::move(description)) {}
};

// A keyed file that is written whole before any program opens it, in place of rt_create and rt_addrec: its
// records go to the disk in large blocks, and each index is built from its sorted keys at the end. It is
// in the ordinary format, and from finish() on every program can read and change it.
//
//   NewTable<GlTransactionRecord> lines(rt, {name, "NEW TRANSACTION FILE"});
//   for (...) lines.add(line);
//   lines.finish();
//
// Failures throw FileError, DiskFullError for a full disk; a file that was not finished is removed.
class NewKeyedFile : public FileEntry {
 public:
  // Makes the file, in place of any of that name that no program has open.
  NewKeyedFile(Runtime& rt, FileEntry entry, const KeyedLayout& layout);
  ~NewKeyedFile();
  NewKeyedFile(NewKeyedFile&&) noexcept;
  NewKeyedFile& operator=(NewKeyedFile&&) = delete;

  // Pads the record with blanks. Keys whose text is empty are left out.
  RecordPosition rt_addrec(std::string_view bytes, const KeyTexts& keys);
  // Returns once the file is complete and on the disk. Nothing may be added afterwards.
  void finish();

 private:
  [[noreturn]] void fail(const keyed::BulkFailure& failure, const char* action) const;

  std::size_t record_length_;
  std::unique_ptr<keyed::KeyedFileBuilder> builder_;
  std::string key_;  // the key last added, whose room serves the next
};

template <DiskRecord Record>
class NewTable : public NewKeyedFile {
 public:
  NewTable(Runtime& rt, FileEntry entry) : NewKeyedFile(rt, std::move(entry), Record::layout()) {}

  RecordPosition add(const Record& record) {
    if constexpr (requires { record.keys_into(keys_); }) {
      record.keys_into(keys_);
      return rt_addrec(bytes_of(record), keys_);
    } else {
      return rt_addrec(bytes_of(record), record.keys());
    }
  }

 private:
  KeyTexts keys_;  // the keys of the record last added, whose room serves the next
};

// "GL01MST.~01" for "GL01MST.D01": where the keys of a new file may be sorted.
std::string work_name_of(std::string data_file_name);

}  // namespace qta
