#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/node.h"
#include "engine/node_store.h"

namespace qta::test {
namespace {

using keyed::KeyLayout;
using keyed::Node;

// Nodes of every kind of key, filled with keys that share long beginnings.
class NodeKeys : public testing::TestWithParam<std::tuple<int, bool, bool>> {
 protected:
  static constexpr std::size_t text_length = 12;

  static KeyedFileHeader header_of(int type, bool duplicates) {
    KeyedFileHeader header;
    header.key_type = static_cast<std::uint8_t>(type);
    header.duplicates = duplicates ? 1 : 0;
    header.key_length = static_cast<std::int16_t>(text_length + (duplicates ? keyed::pointer_size : 0));
    header.leaf_keys = 200;
    header.leaf_bytes = 4000;
    return header;
  }

  // Few letters make long common beginnings; bytes below the blank sort among the blanks of shorter texts.
  std::string random_key() {
    std::string key;
    for (std::size_t length = random() % (text_length + 1); length > 0; --length)
      key += "  AAAB\x01\xFF"[random() % 8];
    key.resize(text_length, ' ');
    if (duplicates) {
      key += {static_cast<char>(random() % 2 == 0 ? 0 : 0x80), 0, static_cast<char>(random() % 3),
              static_cast<char>(random())};
    }
    return key;
  }

  const int type = std::get<0>(GetParam());
  const bool duplicates = std::get<1>(GetParam());
  const bool leaf = std::get<2>(GetParam());
  const KeyLayout layout{header_of(type, duplicates), 8192};
  std::mt19937 random{11};
};

// An insert where find() left the key works out the leading counts from what the search saw; it must store
// the very bytes that an insert which reads the entries again stores.
TEST_P(NodeKeys, WhereTheSearchLeftTheKeyAnInsertStoresWhatAnInsertByNumberStores) {
  Node by_place(layout, 0, leaf);
  Node by_number(layout, 0, leaf);
  for (int step = 0; step < 120 && !HasFailure(); ++step) {
    const std::string key = random_key();
    const Node::Place place = by_place.find(key);
    if (place.exact) continue;
    const auto pointer = static_cast<FilePosition>(random() % 100000 + 1);
    by_place.insert(place, key, pointer);
    by_number.insert(place.number, key, pointer);
    ASSERT_EQ(by_place.size(), by_number.size());
    ASSERT_EQ(by_place.page(), by_number.page()) << "after inserting at " << place.number;
  }
}

// A node in memory finds the way down by halving its keys, laid out whole; it must lead where a search of
// the node's entries leads, for keys in it, between its keys and beyond them all.
TEST_P(NodeKeys, ANodeInMemoryLeadsWhereASearchOfItsEntriesLeads) {
  Node node(layout, 0, leaf);
  for (int step = 0; step < 120; ++step) {
    const std::string key = random_key();
    const Node::Place place = node.find(key);
    if (!place.exact) node.insert(place, key, static_cast<FilePosition>(random() % 100000 + 1));
  }
  const keyed::NodeStore::Remembered remembered(layout, node);
  for (int probe = 0; probe < 400 && !HasFailure(); ++probe) {
    const std::string key = probe % 4 == 0 ? std::string(layout.key_length, '\xFF') : random_key();
    EXPECT_EQ(remembered.child(layout, key), node.find(key).pointer) << "probe " << probe;
  }
}

// A search passes a run of equal texts by their position suffixes alone; it must stop where a comparison of
// whole keys stops, for keys before, within and after such runs.
TEST_P(NodeKeys, AFindStopsWhereAComparisonOfWholeKeysStops) {
  const std::string texts[] = {std::string(text_length, ' '), "AAAB        ", "AAAB\x01       "};
  const auto often_repeated = [&] {
    std::string key = random_key();
    if (random() % 4 != 0) key.replace(0, text_length, texts[random() % 3]);
    return key;
  };
  Node node(layout, 0, leaf);
  for (int step = 0; step < 150; ++step) {
    const std::string key = often_repeated();
    const Node::Place place = node.find(key);
    if (!place.exact) node.insert(place, key, static_cast<FilePosition>(random() % 100000 + 1));
  }
  for (int probe = 0; probe < 400 && !HasFailure(); ++probe) {
    const std::string key = probe % 5 == 0 ? std::string(layout.key_length, '\xFF') : often_repeated();
    int below = 0;
    bool exact = false;
    for (keyed::EntryReader entries = node.entries(); entries.next(); ++below) {
      const int order = layout.compare(entries.key(), key.data());
      if (order >= 0) {
        exact = order == 0;
        break;
      }
    }
    const Node::Place place = node.find(key);
    EXPECT_EQ(place.number, below) << "probe " << probe;
    EXPECT_EQ(place.exact, exact) << "probe " << probe;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCompression, NodeKeys,
                         testing::Combine(testing::Values(0, 4, 8, 12, 13), testing::Bool(),
                                          testing::Bool()));

}  // namespace
}  // namespace qta::test
