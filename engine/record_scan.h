#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/block_file.h"
#include "engine/keyed_file.h"
#include "platform/file_system.h"

namespace qta::keyed {

// The records of a keyed file that the first member of its index leads to, in the order in which they lie
// in the data file, read in large blocks. A record that no key leads to, such as one whose adding was cut
// short, is passed over. Both files are held against writers until it goes.
//
// Failures are thrown as BulkFailure, and an inconsistent index ends the station as a search would.
class NodeStore;
class Node;

class RecordScan {
 public:
  RecordScan(FileSystem& files, Clock& clock, const std::string& data_name, const std::string& index_name);

  std::size_t record_length() const { return record_length_; }
  // The next record, or nothing at the end. Its bytes last until the next call.
  std::optional<std::string_view> next();

 private:
  void mark_keyed_records(KeyedFile& index);
  void mark_leaf_by_leaf(NodeStore& nodes, Node node);
  bool mark_in_disk_order(NodeStore& nodes, Node parent);
  bool mark_leaf(const Node& leaf);

  FileHandle data_;
  std::size_t record_length_ = 0;
  FilePosition first_record_ = 0;
  std::vector<bool> keyed_;
  std::size_t slot_ = 0;
  std::optional<BlockReader> reader_;
};

}  // namespace qta::keyed
