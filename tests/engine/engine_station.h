#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/endings.h"
#include "tests/harness/keyed_file_checker.h"
#include "tests/harness/test_station.h"

namespace qta::test {

inline constexpr int exclusive = open_mode::permanent;
inline constexpr int shared = open_mode::shared;

// The numbers and names under which the tests keep one data file and one index.
inline constexpr int data_file = 0;
inline constexpr int index_file = 1;
inline const std::string data_path = "C/QTA/T.DAT";
inline const std::string index_path = "C/QTA/T.KAT";

// A station with a started engine. Nodes of one page make deep trees out of few keys.
struct EngineStation : TestStation, KeyedFileEngine {
  explicit EngineStation(const Home& home, int node_pages = 1, int machine = 0)
      : TestStation(home, machine), KeyedFileEngine(files(), clock()) {
    EXPECT_EQ(kfinit(3, 30, node_pages), KE_OK);
  }

  void create_index(const KeyDefinition& key, int mode = shared) {
    EXPECT_EQ(kfcreateidx(index_file, "T.KAT", key, 0, 0, mode), KE_OK);
  }
  void open_index(int mode = shared) { EXPECT_EQ(kfopen(index_file, "T.KAT", mode), KE_OK); }

  std::vector<std::string> keys_upwards() {
    std::vector<std::string> keys;
    std::string key;
    for (kfkeyfirst(index_file, key); !key.empty(); kfkeynext(index_file, key)) keys.push_back(key);
    return keys;
  }
  std::vector<std::string> keys_downwards() {
    std::vector<std::string> keys;
    std::string key;
    for (kfkeylast(index_file, key); !key.empty(); kfkeyprev(index_file, key)) keys.push_back(key);
    return keys;
  }
};

// Three of these fill a leaf of one page, and four an inner node.
inline constexpr KeyDefinition wide_key{.length = 24};
inline std::string numbered_key(int number) { return zero_padded(number, wide_key.length); }

// Changes a number in a file that nobody has open.
template <class Number>
void patch(const Home& home, const std::string& path, std::size_t offset,
           std::type_identity_t<Number> value) {
  std::string bytes = home.read(path);
  store<Number>(bytes, offset, value);
  home.write(path, bytes);
}

}  // namespace qta::test
