#pragma once

#include <string>
#include <vector>

namespace qta {

// What a keyed file is created with. A record type that fills a keyed file of its own offers
//
//   static KeyedLayout layout();
//   KeyTexts keys() const;
//
// and, where files of it are written whole and in bulk, the same keys into texts whose room is used again:
//
//   void keys_into(KeyTexts& texts) const;
struct KeyedLayout {
  struct Key {
    int length = 0;
    bool duplicates = false;
  };

  int record_length = 0;
  int extension_size = 0;
  std::vector<Key> keys;
};

constexpr KeyedLayout::Key unique_key(int length) { return {length, false}; }
constexpr KeyedLayout::Key duplicate_key(int length) { return {length, true}; }

// A record's key texts, key 1 first. A record is not entered under a key whose text is empty or left out.
using KeyTexts = std::vector<std::string>;

}  // namespace qta
