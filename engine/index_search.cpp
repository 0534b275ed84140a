/*
 * Leads from a key to the leaf that covers it, and from there to the entry equal to it, above it
 * or below it. descend() first follows the inner nodes in memory and falls back on
 * descend_afresh(), which reads from the root down and renews that memory on its way. The find
 * functions hold a ReadLatch over the descent and over any walk along the sibling links. Position
 * 0 stands for no node: a missing root gives an empty result, while a broken link further down is
 * reported as a failure.
 */
#include "engine/index_search.h"

namespace qta::keyed {
namespace {

constexpr DescentFatals search_fatals{Fatal::search_found_no_entry, Fatal::search_reached_node_0};

}  // namespace

std::optional<LeafPlace> leaf_by_memory(const NodeStore& nodes, const std::string& key) {
  LeafPlace place;
  for (FilePosition position = nodes.root(); position != 0;) {
    const NodeStore::Remembered* inner = nodes.remembered(position);
    if (inner == nullptr) {
      // The first node that is not in memory ends the walk. When nothing is remembered, that is
      // the root itself, with an empty path.
      place.leaf = position;
      return place;
    }
    // The path has room for nine nodes. The limit also ends a walk that old memory leads round in
    // a circle.
    if (place.path.length == most_levels) break;
    place.path.nodes[place.path.length++] = position;
    position = inner->child(nodes.layout(), key);
  }
  return std::nullopt;
}

namespace {

// Goes on from where the inner nodes in memory lead. Nothing when the way turns out not to be the direct
// one, which means that what is remembered is old.
std::optional<Descent> descend_by_memory(NodeStore& nodes, const std::string& key,
                                         const std::optional<LeafPlace>& by_memory) {
  if (!by_memory) return std::nullopt;
  Path path = by_memory->path;
  for (FilePosition position = by_memory->leaf; position != 0;) {
    const NodeStore::Remembered* inner = nodes.remembered(position);
    if (inner == nullptr) {
      Node node = nodes.read(position);
      if (node.leaf()) {
        // The key has moved right in a split that memory does not know of. Giving up here, instead
        // of following the sibling, lets descend_afresh() renew the inner nodes.
        if (node.lies_to_the_right(key)) break;
        return Descent{path, std::move(node)};
      }
      nodes.remember(node);
      inner = nodes.remembered(position);
    }
    if (path.length == most_levels) break;
    path.nodes[path.length++] = position;
    position = inner->child(nodes.layout(), key);
  }
  return std::nullopt;
}

// The next leaf that holds keys, or else the last of all.
Node read_next_filled(NodeStore& nodes, const Node& leaf) {
  Node next = nodes.read_right_of(leaf);
  const FilePosition first = next.position;
  while (next.size() == 0 && next.right_sibling != 0) {
    // If leaves 40, 50 and 60 are empty and 70 holds keys, the first walk reads all four and
    // stores 40 and 70. The next walk reads 40, finds it still empty and goes straight to 70.
    next = next.position == nodes.empty_run.first ? nodes.read(nodes.empty_run.beyond)
                                                  : nodes.read_right_of(next);
  }
  // In a shared file another station could add a key within the run, and a jump over it would miss
  // that key. In an unshared file add_key() clears the run before it changes anything.
  if (next.position != first && !nodes.file().shared()) nodes.empty_run = {first, next.position};
  return next;
}

}  // namespace

// A split links the new leaf from the left before it tells the leaf on the right, and a station may die
// in between. So the left pointer leads to some leaf on the left, not always to the nearest.
Node read_left_of(NodeStore& nodes, const Node& leaf) {
  Node left = nodes.read(leaf.left_sibling);
  while (left.right_sibling != leaf.position) {
    // Reaching the end of the level without meeting the leaf means that its left pointer did not
    // lead to its left.
    require(left.right_sibling != 0, KE_LOOP);
    left = nodes.read_right_of(left);
  }
  // find_below() walks on from this node, so its high key must be strictly lower, or the walk
  // might never end.
  require(left.leaf() && nodes.layout().compare(left.high_key().data(), leaf.high_key().data()) < 0, KE_LOOP);
  return left;
}

std::optional<Descent> descend_afresh(NodeStore& nodes, const std::string& key, DescentFatals fatals) {
  // Another station may have put a new root above the old one, so the headers are renewed before
  // root() is asked.
  nodes.file().refresh_headers();
  if (nodes.root() == 0) return std::nullopt;

  Path path;
  for (Node node = nodes.read(nodes.root());;) {
    while (node.lies_to_the_right(key)) {
      if (node.right_sibling == 0) kffatal(node.leaf() ? fatals.node_0 : fatals.no_entry);
      node = nodes.read_right_of(node);
    }
    if (node.leaf()) return Descent{path, std::move(node)};

    nodes.remember(node);
    if (path.length == most_levels) kffatal(Fatal::tree_too_deep);
    // The node noted is the one reached after any moves to the right, whose entry leads down to
    // the child. An update that enters a split starts from this node.
    path.nodes[path.length++] = node.position;
    const FilePosition child = node.find(key).pointer;
    if (child == 0) kffatal(fatals.node_0);
    node = nodes.read(child);
  }
}

std::optional<Descent> descend(NodeStore& nodes, const std::string& key, DescentFatals fatals) {
  return descend(nodes, key, fatals, leaf_by_memory(nodes, key));
}

std::optional<Descent> descend(NodeStore& nodes, const std::string& key, DescentFatals fatals,
                               const std::optional<LeafPlace>& by_memory) {
  if (auto descent = descend_by_memory(nodes, key, by_memory)) return descent;
  return descend_afresh(nodes, key, fatals);
}

std::optional<Entry> find_equal(NodeStore& nodes, const std::string& key) {
  const ReadLatch latch(nodes.file());
  const auto descent = descend(nodes, key, search_fatals);
  if (!descent) return std::nullopt;
  const Node::Place place = descent->leaf.find(key);
  return place.exact ? std::optional(Entry{key, place.pointer}) : std::nullopt;
}

std::optional<Entry> find_above(NodeStore& nodes, const std::string& key, Bound bound) {
  const ReadLatch latch(nodes.file());
  auto descent = descend(nodes, key, search_fatals);
  if (!descent) return std::nullopt;

  for (Node& leaf = descent->leaf;; leaf = read_next_filled(nodes, leaf)) {
    const Node::Place place = leaf.find(key);
    if (place.exact && bound == Bound::inclusive) return Entry{key, place.pointer};
    // Among the keys 10, 20 and 30, an exclusive search from 20 finds place 1 and steps to 2,
    // which is 30. A search from 25 gets place 2 without a match and takes the same entry.
    const int number = place.number + (place.exact ? 1 : 0);
    if (number < leaf.size()) {
      Entry entry = leaf.entry(number);
      // A caller who walks from key to key must never be sent back.
      if (nodes.layout().compare(entry.key.data(), key.data()) <= 0) kffatal(Fatal::keys_out_of_order);
      return entry;
    }
    if (leaf.right_sibling == 0) return std::nullopt;
  }
}

std::optional<Entry> find_below(NodeStore& nodes, const std::string& key, Bound bound) {
  const ReadLatch latch(nodes.file());
  auto descent = descend(nodes, key, search_fatals);
  if (!descent) return std::nullopt;

  for (Node& leaf = descent->leaf;; leaf = read_left_of(nodes, leaf)) {
    const Node::Place place = leaf.find(key);
    if (place.exact && bound == Bound::inclusive) return Entry{key, place.pointer};
    // Among 10, 20 and 30, a search from 25 gets place 2 and takes entry 1, which is 20. In a leaf
    // further left the key lies above all entries, so the last one is taken; an empty leaf gives
    // place 0 and the walk goes on.
    if (place.number > 0) return leaf.entry(place.number - 1);
    if (leaf.left_sibling == 0) return std::nullopt;
  }
}

}  // namespace qta::keyed
