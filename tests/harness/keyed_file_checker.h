#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A second reader of keyed files. It shares no code with the engine and goes by docs/file-formats.md alone.
//
//   const KeyedPair pair = read_keyed_pair(home.path("C/QTA/COMP.D@@"));
//   EXPECT_THAT(keyed_file_faults(pair), IsEmpty());

namespace qta::test {

// The bytes of a data file and of its index.
struct KeyedPair {
  std::string data;
  std::string index;
};

// Takes the host path of the data file. A file that is missing has no bytes.
KeyedPair read_keyed_pair(const std::string& data_path);

enum class LastWriter {
  finished,
  // Its last operation may have been cut short. That can leave a split that is linked from the left alone,
  // a node that nothing leads to, and a record that is neither filled nor free; these then pass.
  interrupted,
};

// Everything that is wrong with the headers, trees, sibling links, compression, free chain and counts, and
// every key that does not point at a live record. A record without a key is no fault.
std::vector<std::string> keyed_file_faults(const KeyedPair& pair, LastWriter writer = LastWriter::finished);
// The same for an index on its own, whose keys may point anywhere.
std::vector<std::string> index_faults(const std::string& index, LastWriter writer = LastWriter::finished);

struct IndexKey {
  std::string stored;  // all of its bytes
  std::string text;    // as a program added it
  std::uint32_t position = 0;
};

// The keys of a key number, counted from 1, in their order.
std::vector<IndexKey> keys_of(const KeyedPair& pair, int key_number = 1);
// The records that are not on the free chain, by position.
std::map<std::uint32_t, std::string> live_records(const KeyedPair& pair);
// The records that the keys of a key number point at, in the order of the keys.
std::vector<std::string> records_by_key(const KeyedPair& pair, int key_number = 1);

}  // namespace qta::test
