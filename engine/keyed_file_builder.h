#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/key_sorter.h"
#include "platform/file_system.h"

namespace qta::keyed {

// The names of a keyed file's two parts, and of the work file that its keys may need for sorting.
struct KeyedFileNames {
  std::string data;
  std::string index;
  std::string work;
};

// Writes a whole keyed file that nobody else uses yet, in its ordinary format: the records one behind the
// other in large blocks, and then each index member bottom-up from its sorted keys. Until finish() returns,
// the files count for nothing; after it they are on the disk, and any station may search, add and delete
// in them. Files that are not finished are removed when the builder goes.
//
//   KeyedFileBuilder builder(files, names, {.record_length = 61, .extend_step = 2048, .keys = keys}, 512);
//   const FilePosition position = builder.add_record(record);
//   builder.add_key(0, key, position);
//   builder.finish();
//
// Failures are thrown as BulkFailure; with the host's reason where a transfer failed.
class KeyedFileBuilder {
 public:
  struct Shape {
    int record_length = 0;
    int extend_step = 0;
    std::vector<KeyDefinition> keys;  // one for each member, from the first
    // For the keys of each member: beyond this they are sorted in runs on the work file. A close of a
    // million lines sorts two members of 11 and 14 bytes a key in two runs each.
    std::size_t sort_memory = 7 * 1024 * 1024;
  };

  // Makes both files in place of any of those names that no handle holds.
  KeyedFileBuilder(FileSystem& files, KeyedFileNames names, const Shape& shape, int node_size);
  ~KeyedFileBuilder();
  KeyedFileBuilder(const KeyedFileBuilder&) = delete;
  KeyedFileBuilder& operator=(const KeyedFileBuilder&) = delete;

  const KeyedFileHeader& member(int number) const { return members_.at(number); }
  int member_count() const { return static_cast<int>(members_.size()); }

  // Takes the first `record_length` bytes; the position is where the record will lie.
  FilePosition add_record(std::string_view record);
  // The key has the member's key length. A member with duplicates gets the position suffix here.
  void add_key(int member, std::string_view key, FilePosition record);

  // Builds the indexes, writes the headers and syncs and closes both files.
  void finish();

 private:
  struct Member;

  void build_index();
  void write_data_header();
  void remove_work_file();

  FileSystem& files_;
  KeyedFileNames names_;
  KeyedFileHeader data_header_;
  std::vector<KeyedFileHeader> members_;
  FileHandle data_;
  FileHandle index_;
  WorkSpace work_;
  std::vector<std::unique_ptr<Member>> sorting_;
  std::unique_ptr<BlockWriter> records_;
  FilePosition next_record_;
  std::string key_;  // the key being added, whose room serves the next
  bool finished_ = false;
};

}  // namespace qta::keyed
