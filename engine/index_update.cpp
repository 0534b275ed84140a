#include "engine/index_update.h"

#include "engine/index_search.h"

namespace qta::keyed {
namespace {

constexpr DescentFatals add_fatals{Fatal::add_found_no_entry, Fatal::add_reached_node_0};
constexpr DescentFatals delete_fatals{Fatal::delete_found_no_entry, Fatal::delete_reached_node_0};

std::optional<Descent> descend_latched(NodeStore& nodes, const std::string& key, DescentFatals fatals,
                                       const std::optional<LeafPlace>& by_memory) {
  const ReadLatch latch(nodes.file());
  return descend(nodes, key, fatals, by_memory);
}

// Reads the node whose lock is held. It may have been split while the lock was awaited: then the lock
// moves right to the node that covers the key.
Node read_locked(NodeStore& nodes, ItemLock& lock, FilePosition position, const std::string& key,
                 DescentFatals fatals) {
  Node node = nodes.read(position);
  while (node.lies_to_the_right(key)) {
    if (node.right_sibling == 0) kffatal(node.leaf() ? fatals.node_0 : fatals.no_entry);
    lock.move_to(node.right_sibling);
    node = nodes.read_right_of(node);
  }
  return node;
}

// The leaf of a descent as it is now that its lock is held.
Node locked_leaf(NodeStore& nodes, ItemLock& lock, Node seen, const std::string& key, DescentFatals fatals) {
  if (!nodes.file().shared()) return seen;
  return read_locked(nodes, lock, seen.position, key, fatals);
}

void make_root(NodeStore& nodes, Node root) {
  nodes.append(root);
  nodes.set_root(root.position);
}

// False when another station was quicker.
bool make_first_leaf(NodeStore& nodes, const std::string& key, FilePosition record) {
  const HeaderLock header_lock(nodes.file());
  if (nodes.root() != 0) return false;
  Node leaf = nodes.new_node(true);
  leaf.insert(0, key, record);
  make_root(nodes, std::move(leaf));
  return true;
}

// A node has been divided, and the level above has yet to learn of it.
struct Split {
  std::string separator;  // the greatest key that stayed
  FilePosition upper;     // the new node
  FilePosition beyond;    // its right sibling
};

// The write of the old node is the moment at which the split, and the entry that caused it, take effect.
Split split_node(NodeStore& nodes, Node& node, SplitRule rule) {
  Node upper = node.split_off(rule);
  {
    const HeaderLock header_lock(nodes.file());
    nodes.append(upper);
  }
  node.right_sibling = upper.position;
  nodes.write(node);
  return {node.high_key(), upper.position, upper.right_sibling};
}

// The new leaf is not locked, so another station may have divided it again, and been here first.
void link_back(NodeStore& nodes, const Split& split) {
  if (split.beyond == 0) return;
  const ItemLock lock(nodes.file(), split.beyond);
  Node leaf = nodes.read(split.beyond);
  leaf.left_sibling = split.upper;
  {
    const ReadLatch latch(nodes.file());
    leaf.left_sibling = read_left_of(nodes, leaf).position;
  }
  nodes.write(leaf);
}

// For a split at the top of the path. The tree may have grown since the descent, and only the header lock
// keeps it from growing now: either the path is renewed and holds a parent, or a new root takes the split.
bool make_root_above(NodeStore& nodes, const Split& split, int level, Path& path) {
  const HeaderLock header_lock(nodes.file());
  {
    const ReadLatch latch(nodes.file());
    const auto descent = descend_afresh(nodes, split.separator, add_fatals);
    if (!descent) kffatal(add_fatals.node_0);
    path = descent->path;
  }
  if (path.parent(level) != 0) return false;
  if (level + 1 >= most_levels) kffatal(Fatal::tree_too_deep);

  // The old root is the first node of its level, which the divided node need not be.
  Node root = nodes.new_node(false);
  root.insert(0, split.separator, nodes.root());
  root.insert(1, nodes.layout().highest_key(), split.upper);
  make_root(nodes, std::move(root));
  return true;
}

// Enters a leaf's split in the levels above. `lock` holds the divided node until its parent is locked.
void enter_split(NodeStore& nodes, ItemLock& lock, Split split, Path path, SplitRule rule) {
  for (int level = 0;; ++level) {
    if (path.parent(level) == 0 && make_root_above(nodes, split, level, path)) return;
    lock.move_to(path.parent(level));
    Node parent = read_locked(nodes, lock, path.parent(level), split.separator, add_fatals);
    const Node::Place place = parent.find(split.separator);
    if (parent.leaf() || place.exact) kffatal(Fatal::no_place_for_entry);

    // The lower keys keep the child that they had. After a split that was never entered it is not the
    // divided node but one to its left, which would otherwise be cut off.
    parent.redirect(place.number, split.upper);
    parent.insert(place.number, split.separator, place.pointer);
    if (!parent.overfull()) return nodes.write(parent);
    split = split_node(nodes, parent, rule);
  }
}

// A caller who is told that an add failed frees the record, so the key must not stay behind.
void withdraw(NodeStore& nodes, const std::string& key, FilePosition record) {
  try {
    static_cast<void>(delete_key(nodes, key, record));
  } catch (const Failure&) {
    // The first failure is the one to report.
  }
}

// The leaf of a shared file found by the inner nodes in memory, locked first and read once, not before under
// the latch as well: nobody else writes it while the lock is held. A lock that this station holds already,
// or that its change keeps from an earlier key, as a change that adds many keys does, costs nothing more.
// The lock is only tried: memory may be old and lead to a leaf that the key has left, and a station must
// never wait for such a leaf, which another may hold while it waits for one to the right. Nothing then, nor
// where memory leads to a node that is not a leaf or that the key lies beyond, or holds not even the root:
// the lock is given up, and the descent under the latch, which renews memory, finds the leaf.
std::optional<Node> leaf_locked_by_memory(NodeStore& nodes, std::optional<ItemLock>& lock, Path& path,
                                          const LeafPlace& place, const std::string& key) {
  if (place.path.length == 0) return std::nullopt;
  lock.emplace(nodes.file(), place.leaf, ItemLock::TryOnce{});
  if (!lock->taken()) {
    lock.reset();
    return std::nullopt;
  }
  Node leaf = nodes.read(place.leaf);
  if (!leaf.leaf() || leaf.lies_to_the_right(key)) {
    lock.reset();
    return std::nullopt;
  }
  path = place.path;
  return leaf;
}

// The leaf in which the key is or would be, read under its lock, and the path down to it. Nothing while the
// member has no root. The way through the inner nodes in memory is found once, and the descent under the
// latch goes on from where it ends: only a read changes what is in memory.
std::optional<Node> lock_leaf(NodeStore& nodes, std::optional<ItemLock>& lock, Path& path,
                              const std::string& key, DescentFatals fatals) {
  std::optional<LeafPlace> by_memory = leaf_by_memory(nodes, key);
  if (nodes.file().shared() && by_memory) {
    if (auto leaf = leaf_locked_by_memory(nodes, lock, path, *by_memory, key)) return leaf;
    by_memory = leaf_by_memory(nodes, key);
  }
  auto descent = descend_latched(nodes, key, fatals, by_memory);
  if (!descent) return std::nullopt;
  path = descent->path;
  lock.emplace(nodes.file(), descent->leaf.position);
  return locked_leaf(nodes, *lock, std::move(descent->leaf), key, fatals);
}

}  // namespace

KeyedError add_key(NodeStore& nodes, const std::string& key, FilePosition record, SplitRule rule) {
  nodes.empty_run = {};
  std::optional<ItemLock> lock;
  Path path;
  std::optional<Node> found = lock_leaf(nodes, lock, path, key, add_fatals);
  if (!found) {
    if (make_first_leaf(nodes, key, record)) return KE_OK;
    found = lock_leaf(nodes, lock, path, key, add_fatals);
    if (!found) kffatal(add_fatals.node_0);
  }

  bool key_stored = false;
  try {
    Node& leaf = *found;
    const Node::Place place = leaf.find(key);
    if (place.exact) return KE_KEYEXISTS;
    leaf.insert(place, key, record);
    if (!leaf.overfull()) {
      nodes.write(leaf);
      return KE_OK;
    }
    const Split split = split_node(nodes, leaf, rule);
    key_stored = true;
    link_back(nodes, split);
    enter_split(nodes, *lock, split, path, rule);
    return KE_OK;
  } catch (const Failure&) {
    lock.reset();
    if (key_stored) withdraw(nodes, key, record);
    throw;
  }
}

KeyedError delete_key(NodeStore& nodes, const std::string& key, FilePosition record) {
  std::optional<ItemLock> lock;
  Path path;
  std::optional<Node> found = lock_leaf(nodes, lock, path, key, delete_fatals);
  if (!found) return KE_NOKEY;
  Node& leaf = *found;
  const Node::Place place = leaf.find(key);
  if (!place.exact) return KE_NOKEY;
  if (place.pointer != record) return KE_KEYPOS;
  leaf.erase(place.number);
  nodes.write(leaf);
  return KE_OK;
}

}  // namespace qta::keyed
