#include "engine/node_store.h"

namespace qta::keyed {
namespace {

constexpr std::size_t most_remembered_nodes = 1024;

}  // namespace

NodeStore::NodeStore(KeyedFile& file, int member)
    : file_(file), member_(member), layout_(file.header(member), file.item_size()) {}

Node NodeStore::read(FilePosition position) {
  if (position % layout_.node_size != 0 || position < file_.member_count() * sizeof(KeyedFileHeader)) {
    kffatal(Fatal::no_node_at_position);
  }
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

const Node* NodeStore::remembered(FilePosition position) const {
  const auto found = inner_nodes_.find(position);
  return found == inner_nodes_.end() ? nullptr : &found->second;
}

// Starting afresh when full needs no book-keeping, and the nodes near the root are back at once.
void NodeStore::remember(const Node& node) {
  if (inner_nodes_.size() >= most_remembered_nodes) inner_nodes_.clear();
  inner_nodes_.insert_or_assign(node.position, node);
}

void NodeStore::forget_all() {
  inner_nodes_.clear();
  empty_run = {};
}

}  // namespace qta::keyed
