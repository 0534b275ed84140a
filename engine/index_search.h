#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/node_store.h"

// Searches in one index member. They take no locks: every node is linked to its right sibling, so a search
// that reaches a node which has been split, and whose parent does not say so yet, moves right.
// Keys have the member's key length. Failures are thrown as Failure.

namespace qta::keyed {

inline constexpr int most_levels = 9;

// The inner nodes through which a descent went, from the root down.
struct Path {
  std::array<FilePosition, most_levels> nodes{};
  int length = 0;

  // The node above one that lies `level` levels above the leaves; 0 when the path does not reach so high.
  FilePosition parent(int level) const { return level < length ? nodes[length - 1 - level] : 0; }
};

// What a descent reports when a node has no entry for the key, and when an entry points nowhere.
struct DescentFatals {
  Fatal no_entry;
  Fatal node_0;
};

struct Descent {
  Path path;
  Node leaf;
};

// Finds the leaf in which the key is or would be; nothing while the member has no root.
// The caller holds a ReadLatch. descend_afresh() relies on nothing that is remembered.
std::optional<Descent> descend(NodeStore& nodes, const std::string& key, DescentFatals fatals);
std::optional<Descent> descend_afresh(NodeStore& nodes, const std::string& key, DescentFatals fatals);

// The first node below the inner nodes in memory on the way to the key: where they lead to the leaf level,
// the leaf in which the key is or would be, or one on its left. Nothing is read, so no latch is needed; the
// caller reads the node to learn whether it is a leaf.
struct LeafPlace {
  Path path;
  FilePosition leaf = 0;
};
std::optional<LeafPlace> leaf_by_memory(const NodeStore& nodes, const std::string& key);

// descend() for a caller who has asked leaf_by_memory() already and has read nothing since, so that the
// inner nodes in memory are as they were.
std::optional<Descent> descend(NodeStore& nodes, const std::string& key, DescentFatals fatals,
                               const std::optional<LeafPlace>& by_memory);

// The nearest leaf on the left of one that has a left sibling. The caller holds a ReadLatch.
Node read_left_of(NodeStore& nodes, const Node& leaf);

enum class Bound { inclusive, exclusive };

std::optional<Entry> find_equal(NodeStore& nodes, const std::string& key);
// The nearest entry above or below the key.
std::optional<Entry> find_above(NodeStore& nodes, const std::string& key, Bound bound);
std::optional<Entry> find_below(NodeStore& nodes, const std::string& key, Bound bound);

}  // namespace qta::keyed
