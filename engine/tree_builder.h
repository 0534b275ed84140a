#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/block_file.h"
#include "engine/node_entries.h"

namespace qta::keyed {

// Where the nodes of new index members go: one behind the other, from the end of the header area, and out
// to the file in large blocks. The file must outlive it. Failures are thrown as BulkFailure.
class NodePlacer {
 public:
  NodePlacer(File& file, FilePosition first, std::size_t node_size);

  FilePosition allocate();
  void write(FilePosition position, std::string_view page) { writer_.write_at(position, page); }
  void flush() { writer_.flush(); }
  // The last byte that the nodes take, as a header's logical end.
  FilePosition last_byte() const { return next_ - 1; }

 private:
  BlockWriter writer_;
  FilePosition next_;
  std::size_t node_size_;
};

// Builds one index member bottom-up from its keys in ascending order, as the engine's adds would have left
// it but with its nodes full: each keeps room for one more entry, so that a later add does not split it at
// once, and the first split of a leaf does not split its parent as well. Every level is linked left to right,
// the leaves also right to left, and the last node of each level ends in the highest key.
// The layout and the placer must outlive it.
class TreeBuilder {
 public:
  TreeBuilder(const KeyLayout& layout, int member, NodePlacer& nodes);

  // Keys have the member's key length; the pointer is the record's position.
  void add(std::string_view key, FilePosition pointer);
  // Writes the nodes that are still open and returns the root, 0 when the member has no key.
  FilePosition finish();

 private:
  struct Level {
    std::string entries;
    int count = 0;
    // The node's last entry and the one coming after it take turns in these, so that neither is copied.
    std::array<Entry, 2> slots;
    int last_slot = 0;
    FilePosition position = 0;
    FilePosition left = 0;  // the leaf before
    int finished = 0;       // nodes of the level that are written

    Entry& last() { return slots[last_slot]; }
    Entry& coming() { return slots[1 - last_slot]; }
  };

  // Where the next entry of the level is put before it is entered; a new level is opened for it.
  Entry& coming_entry(std::size_t level);
  // Enters the level's coming entry, and closes the node first where it does not fit.
  void enter(std::size_t level);
  void open_node(std::size_t level);
  void close_node(std::size_t level, FilePosition right);
  std::string page(const Level& node, bool leaf, FilePosition right, const std::string& high_key) const;

  const KeyLayout& layout_;
  int member_;
  NodePlacer& nodes_;
  std::size_t leaf_fill_;
  std::size_t inner_fill_;
  std::vector<Level> levels_;
};

}  // namespace qta::keyed
