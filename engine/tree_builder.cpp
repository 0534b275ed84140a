/*
 * Packs ascending keys into index nodes from the leaves upwards, in a single pass that goes back
 * to no node once it is written. A key enters the open leaf; when it does not fit, that leaf is
 * written and its high key and position enter the level above in the same way, which may close a
 * node there too. So one add can run up through several levels. Once the keys are in, finish
 * closes the open node of each level from the bottom and returns the root.
 */
#include "engine/tree_builder.h"

#include <limits>

#include "engine/index_search.h"
#include "engine/node.h"

namespace qta::keyed {
namespace {

// Room for one entry at its longest, in a node that holds at least two more.
std::size_t fill_limit(std::size_t limit, std::size_t longest_entry) {
  // With a limit of 100, entries of up to 30 bytes fill a node to 70; entries of up to 40 would
  // need 120, so the whole 100 is used.
  return limit >= 3 * longest_entry ? limit - longest_entry : limit;
}

}  // namespace

NodePlacer::NodePlacer(File& file, FilePosition first, std::size_t node_size)
    : writer_(file, 64 * node_size), next_(first), node_size_(node_size) {}

FilePosition NodePlacer::allocate() {
  // The node's last byte, next_ + node_size_ - 1, must still be a valid position.
  if (next_ > std::numeric_limits<FilePosition>::max() - node_size_ + 1) throw BulkFailure{KE_FULL};
  const FilePosition position = next_;
  next_ += static_cast<FilePosition>(node_size_);
  return position;
}

TreeBuilder::TreeBuilder(const KeyLayout& layout, int member, NodePlacer& nodes)
    : layout_(layout),
      member_(member),
      nodes_(nodes),
      leaf_fill_(fill_limit(layout.leaf_limit, layout.entry_size + (layout.duplicates ? 0 : pointer_size))),
      inner_fill_(fill_limit(layout.node_size - node_header_size, layout.entry_size + pointer_size)) {
  // Growing the vector would move the levels that a call is working on.
  levels_.reserve(most_levels + 1);
}

void TreeBuilder::add(std::string_view key, FilePosition pointer) {
  set_entry(coming_entry(0), layout_, key, pointer);
  enter(0);
}

// Levels are opened only when a first entry comes up to them, so a tree of one leaf never takes a
// position for a parent.
Entry& TreeBuilder::coming_entry(std::size_t level) {
  if (level == levels_.size()) {
    if (level == most_levels) throw BulkFailure{KE_FULL};
    levels_.emplace_back();
    open_node(level);
  }
  return levels_[level].coming();
}

void TreeBuilder::enter(std::size_t level) {
  Level& node = levels_[level];
  const Entry& entry = node.coming();
  const bool leaf = level == 0;
  // The entry goes straight into the node, and back out of it into the next one when it does not fit.
  const std::size_t filled = node.entries.size();
  // An entry's stored form depends on the one before it. It is therefore laid out anew, with no
  // predecessor, when it turns out to be the first of the next node.
  append_entry(node.entries, layout_, leaf, node.count > 0 ? &node.last() : nullptr, entry);
  if (node.count > 0 && node.entries.size() > (leaf ? leaf_fill_ : inner_fill_)) {
    node.entries.resize(filled);
    // The next position is taken before the full node is written, because that node's page must
    // name its right sibling.
    const FilePosition next = nodes_.allocate();
    close_node(level, next);
    node.position = next;
    append_entry(node.entries, layout_, leaf, nullptr, entry);
  }
  // Swapping the slots makes the entered one the last. This must come after close_node, which
  // still reads the full node's greatest key from last().
  node.last_slot ^= 1;
  ++node.count;
}

void TreeBuilder::open_node(std::size_t level) { levels_[level].position = nodes_.allocate(); }

// With a right sibling the node's greatest key is its high key; the last of a level has the highest key.
void TreeBuilder::close_node(std::size_t level, FilePosition right) {
  Level& node = levels_[level];
  const bool leaf = level == 0;
  const std::string high_key = right != 0 ? node.last().key : layout_.highest_key();
  nodes_.write(node.position, page(node, leaf, right, high_key));
  const FilePosition position = node.position;
  if (leaf) node.left = position;
  node.entries.clear();
  node.count = 0;
  ++node.finished;
  // The parent's entry pairs the child's high key with its position. Below the last node of a
  // level that key is the highest one, so a search for a key beyond all others still finds a way
  // down.
  set_entry(coming_entry(level + 1), layout_, high_key, position);
  enter(level + 1);
}

std::string TreeBuilder::page(const Level& node, bool leaf, FilePosition right,
                              const std::string& high_key) const {
  NodeHeader header;
  header.right_sibling = right;
  header.left_sibling = leaf ? node.left : 0;
  header.key_count = static_cast<std::int16_t>(node.count);
  header.bytes_used = static_cast<std::int16_t>(node.entries.size());
  header.leaf_flag = leaf ? 1 : 0;
  header.node_member = static_cast<std::uint8_t>(member_);

  std::string page(layout_.node_size, '\0');
  page.replace(0, node_header_size, bytes_of(header));
  page.replace(node_header_size, node.entries.size(), node.entries);
  if (leaf) page.replace(node_header_size + layout_.high_key_offset, high_key.size(), high_key);
  return page;
}

FilePosition TreeBuilder::finish() {
  // The size is read anew on each round, since closing a level's last node can open a level above.
  // With two leaves, closing the second enters it in level 1, which has finished no node and so is
  // the root.
  for (std::size_t level = 0; level < levels_.size(); ++level) {
    const Level& node = levels_[level];
    if (level + 1 == levels_.size() && node.finished == 0) {
      nodes_.write(node.position, page(node, level == 0, 0, layout_.highest_key()));
      return node.position;
    }
    close_node(level, 0);
  }
  return 0;
}

}  // namespace qta::keyed
