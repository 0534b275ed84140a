#include "engine/node_store.h"

namespace qta::keyed {
namespace {

constexpr std::size_t most_remembered_nodes = 1024;
// And of their keys laid out whole, which a node of many short entries makes many times its own size.
constexpr std::size_t most_remembered_bytes = 2 * 1024 * 1024;

}  // namespace

NodeStore::NodeStore(KeyedFile& file, int member)
    : file_(file), member_(member), layout_(file.header(member), file.item_size()) {}

// A node that another station has added since the headers were read may lie beyond their end. The caller
// holds the latch or a lock, as for reading the node itself.
bool NodeStore::is_node_position(FilePosition position) {
  const bool in_node_area =
      position % layout_.node_size == 0 && position >= file_.member_count() * sizeof(KeyedFileHeader);
  if (!in_node_area) return false;
  if (position + std::uint64_t{layout_.node_size} <= std::uint64_t{file_.header().logical_end} + 1)
    return true;
  file_.refresh_headers();
  return position + std::uint64_t{layout_.node_size} <= std::uint64_t{file_.header().logical_end} + 1;
}

Node NodeStore::read(FilePosition position) {
  if (position == 0) kffatal(Fatal::no_node_at_position);
  // A pointer to a place where no node can be is damage of the file, not a fault of the tree's logic.
  require(is_node_position(position), KE_DAMAGED);
  page_.resize(layout_.node_size);
  file_.read(position, page_);
  return {layout_, member_, position, page_};
}

Node NodeStore::read_right_of(const Node& node) {
  Node next = read(node.right_sibling);
  require(next.leaf() == node.leaf() && layout_.compare(next.high_key().data(), node.high_key().data()) > 0,
          KE_LOOP);
  return next;
}

void NodeStore::write(const Node& node) {
  file_.write(node.position, node.page());
  if (!node.leaf()) remember(node);
}

void NodeStore::append(Node& node) {
  KeyedFileHeader header = file_.header();
  node.position = file_.append(header, node.page());
  file_.write_header(header);
}

void NodeStore::set_root(FilePosition position) {
  KeyedFileHeader header = file_.header(member_);
  header.root_node = position;
  file_.write_header(header, member_);
}

NodeStore::Remembered::Remembered(const KeyLayout& layout, const Node& node) : node_(node) {
  keys_.reserve(static_cast<std::size_t>(node.size()) * layout.key_length);
  children_.reserve(static_cast<std::size_t>(node.size()));
  for (EntryReader entries = node.entries(); entries.next();) {
    keys_.append(entries.key(), layout.key_length);
    children_.push_back(entries.pointer());
  }
}

FilePosition NodeStore::Remembered::child(const KeyLayout& layout, const std::string& key) const {
  // The first entry whose key is not less than the sought one.
  std::size_t low = 0;
  std::size_t high = children_.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (layout.compare(keys_.data() + middle * layout.key_length, key.data()) < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low < children_.size() ? children_[low] : 0;
}

const NodeStore::Remembered* NodeStore::remembered(FilePosition position) const {
  const auto found = inner_nodes_.find(position);
  return found == inner_nodes_.end() ? nullptr : &found->second;
}

// Starting afresh when full needs no book-keeping, and the nodes near the root are back at once.
void NodeStore::remember(const Node& node) {
  if (inner_nodes_.size() >= most_remembered_nodes || remembered_bytes_ >= most_remembered_bytes) {
    inner_nodes_.clear();
    remembered_bytes_ = 0;
  }
  Remembered remembered(layout_, node);
  remembered_bytes_ += remembered.bytes();
  if (const auto found = inner_nodes_.find(node.position); found != inner_nodes_.end()) {
    remembered_bytes_ -= found->second.bytes();
    found->second = std::move(remembered);
    return;
  }
  inner_nodes_.emplace(node.position, std::move(remembered));
}

void NodeStore::forget_all() {
  inner_nodes_.clear();
  remembered_bytes_ = 0;
  empty_run = {};
}

}  // namespace qta::keyed
