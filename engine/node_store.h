#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/keyed_file.h"
#include "engine/node.h"

namespace qta::keyed {

// The nodes of one index member on the disk, and a bounded number of its inner nodes in memory.
//
// Nodes are never freed, and keys only ever move to the right. So an inner node that another station has
// changed since it was remembered still leads to the proper leaf or to one left of it, and the leaf's high
// key tells which. Leaves, and nodes that are about to be changed, always come from the disk.
class NodeStore {
 public:
  NodeStore(KeyedFile& file, int member);
  NodeStore(const NodeStore&) = delete;
  NodeStore& operator=(const NodeStore&) = delete;

  KeyedFile& file() const { return file_; }
  const KeyLayout& layout() const { return layout_; }
  Node new_node(bool leaf) const { return {layout_, member_, leaf}; }

  Node read(FilePosition position);
  // The next node of the level. Fails with KE_LOOP unless its keys are greater, so no walk goes in circles.
  Node read_right_of(const Node& node);
  void write(const Node& node);
  // Stores a new node and sets its position. The caller holds the header lock.
  void append(Node& node);

  // As last read; 0 for an empty member.
  FilePosition root() const { return file_.header(member_).root_node; }
  // The caller holds the header lock.
  void set_root(FilePosition position);

  // An inner node in memory, with its keys laid out whole so that the way down is found by halving them:
  // a descent by memory passes several such nodes for every key.
  class Remembered {
   public:
    Remembered(const KeyLayout& layout, const Node& node);
    const Node& node() const { return node_; }
    // The child where the key lies, as node().find(key).pointer tells it: 0 where no key reaches it.
    FilePosition child(const KeyLayout& layout, const std::string& key) const;
    // What it holds beside the node itself.
    std::size_t bytes() const { return keys_.size() + children_.size() * sizeof(FilePosition); }

   private:
    Node node_;
    std::string keys_;  // each entry's whole key, one after the other
    std::vector<FilePosition> children_;
  };
  // Null when the node is not in memory. The pointer lasts until the next read or write.
  const Remembered* remembered(FilePosition position) const;
  void remember(const Node& node);
  void forget_all();

  // Leaves from `first` up to `beyond` that a search found empty. Without this, emptying a file by deleting
  // its first key again and again would read all the emptied leaves each time. It is kept only while no other
  // station can fill them, and the caller resets it when it adds a key.
  struct EmptyRun {
    FilePosition first = 0;
    FilePosition beyond = 0;
  };
  EmptyRun empty_run;

 private:
  bool is_node_position(FilePosition position);

  KeyedFile& file_;
  int member_;
  KeyLayout layout_;
  std::string page_;
  std::unordered_map<FilePosition, Remembered> inner_nodes_;
  std::size_t remembered_bytes_ = 0;  // of the keys laid out whole
};

}  // namespace qta::keyed
