#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/node_entries.h"

namespace qta {

// How many of a full node's entries stay in it.
enum class SplitRule { halves = 0, keep_six_sevenths = 1, keep_seventh = 2 };

namespace keyed {

struct NodeHeader {
  UInt32 right_sibling;          //  0
  UInt32 left_sibling;           //  4 leaves only
  Int16 key_count;               //  8
  Int16 bytes_used;              // 10
  std::uint8_t leaf_flag = 0;    // 12
  std::uint8_t node_member = 0;  // 13
};
static_assert(sizeof(NodeHeader) == node_header_size);

// One node of an index member, in memory. It may hold more than fits on the disk until it is split.
// Entries are numbered from 0. The layout must outlive it.
class Node {
 public:
  // An empty node that is the last of its level.
  Node(const KeyLayout& layout, int member, bool leaf);
  // From the bytes on the disk; fatal when they cannot be a node of this member.
  Node(const KeyLayout& layout, int member, FilePosition position, std::string_view page);
  std::string page() const;

  FilePosition position = 0;
  FilePosition right_sibling = 0;
  FilePosition left_sibling = 0;

  bool leaf() const { return leaf_; }
  int size() const { return count_; }
  bool overfull() const;
  // No key of this node, or below it, is greater. What is greater is to be found to the right.
  std::string high_key() const;
  bool lies_to_the_right(const std::string& key) const;

  struct Place {
    int number = 0;  // of the first entry that is not less than the key; size() when there is none
    bool exact = false;
    FilePosition pointer = 0;  // that entry's

    // What an insert of the key at `number` needs to know of its neighbours, so that it does not read
    // the entries again. Set by a find that counts leading bytes and compares forward.
    bool neighbours_known = false;
    std::size_t offset = 0;           // where that entry starts among the entries
    std::size_t shared_before = 0;    // leading bytes that the entry before it has in common with the key
    std::size_t trailing_before = 0;  // its trailing blanks
    std::size_t shared_after = 0;     // the same for the entry at `number`
    std::size_t leading_after = 0;    // that entry's counts as stored
    std::size_t trailing_after = 0;
  };
  Place find(const std::string& key) const;
  Entry entry(int number) const;
  // All of them, one after the other. The node must outlive the reader.
  EntryReader entries() const { return reader(); }

  void insert(int number, std::string key, FilePosition pointer);
  // The same at the place where find() left the key, which it did not find, while the node is unchanged.
  void insert(const Place& place, std::string key, FilePosition pointer);
  void erase(int number);
  // For a node that is not a leaf.
  void redirect(int number, FilePosition child);
  // Moves the upper entries to a new right sibling, which it returns. Once that has a position,
  // this node's right_sibling is the caller's to set.
  Node split_off(SplitRule rule);

 private:
  Place find_by_comparing(const std::string& key) const;
  EntryReader reader() const { return {*layout_, leaf_, entries_, count_}; }
  void splice(int number, int removed, const std::optional<Entry>& added);
  void assign(std::span<const Entry> entries);

  const KeyLayout* layout_;
  int member_;
  bool leaf_;
  int count_ = 0;
  std::string entries_;
  std::string leaf_high_key_;
};

}  // namespace keyed
}  // namespace qta
