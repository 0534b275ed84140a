#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/block_file.h"
#include "engine/key_layout.h"

namespace qta::keyed {

// Where sorted runs of keys wait to be merged. The file is made when the first run comes.
class WorkSpace {
 public:
  // Makes the file, or throws BulkFailure.
  explicit WorkSpace(std::function<FileHandle()> make) : make_(std::move(make)) {}

  bool in_use() const { return file_ != nullptr; }
  // Where the bytes went.
  std::uint64_t append(std::string_view bytes);
  File& file() { return *file_; }
  // Gives up the file, so that it can be removed.
  void close();

 private:
  std::function<FileHandle()> make_;
  FileHandle file_;
  std::uint64_t end_ = 0;
};

// The keys of one index member, each with the pointer that its entry is to have, sorted in bounded memory:
// beyond it, sorted runs go to the work space and are merged at the end. Keys that come in order are not
// sorted again. Sorting a run takes six more bytes a key while it lasts. The layout and the work space must
// outlive it. Failures are thrown as BulkFailure.
class KeySorter {
 public:
  KeySorter(const KeyLayout& layout, WorkSpace& work, std::size_t memory);

  // The key has the member's key length. With duplicates its position suffix is made from the pointer.
  void add(std::string_view key, FilePosition pointer);
  std::uint64_t size() const { return count_; }

  // Hands over every key in ascending order, once; two equal keys are KE_KEYEXISTS.
  using Taker = std::function<void(std::string_view key, FilePosition pointer)>;
  void deliver(const Taker& take);

 private:
  struct Run {
    std::uint64_t offset;
    std::uint64_t count;
  };

  FilePosition pointer_of(const char* item) const;
  const char* item_at(std::uint32_t number) const { return items_.data() + std::size_t{number} * item_size_; }
  // The item at a place of the sorted order.
  const char* sorted_item(std::size_t place) const;
  void sort_items();
  void spill();
  void merge(const Taker& take);

  const KeyLayout& layout_;
  WorkSpace& work_;
  std::size_t item_size_;
  std::size_t most_items_;
  std::string items_;                 // each key, with its pointer unless the key ends in it
  std::vector<std::uint32_t> order_;  // the numbers of the items in the order of their keys
  bool in_order_ = true;
  bool positions_rise_ = true;  // each pointer is above the one before
  FilePosition last_pointer_ = 0;
  std::vector<Run> runs_;
  std::uint64_t count_ = 0;
};

}  // namespace qta::keyed
