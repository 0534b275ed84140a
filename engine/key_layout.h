#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/file_header.h"

namespace qta::keyed {

inline constexpr std::size_t longest_key = 64;
inline constexpr std::size_t pointer_size = 4;
inline constexpr std::size_t node_header_size = 14;

// The bits of a key type.
inline constexpr int compares_backward = 1;
inline constexpr int counts_leading = 4;
inline constexpr int counts_trailing = 8;

// How one index member orders its keys and lays them out in nodes.
struct KeyLayout {
  KeyLayout(const KeyedFileHeader& header, std::size_t size_of_node);

  // Negative, zero or positive. Both keys have `key_length` bytes.
  int compare(const char* first, const char* second) const {
    return backward ? compare_backward(first, second) : compare_forward(first, second);
  }
  std::string lowest_key() const { return std::string(key_length, '\0'); }
  std::string highest_key() const { return std::string(key_length, '\xFF'); }

  std::size_t node_size;
  std::size_t key_length;
  bool duplicates;  // the key ends with the record's position, and leaves need no pointers
  bool backward;
  bool leading_count;
  bool trailing_count;
  std::size_t compressible;  // the key without its position suffix
  std::size_t entry_size;    // uncompressed, with its counts but without a pointer
  std::size_t leaf_limit;
  std::size_t high_key_offset;  // within a leaf's entry area

 private:
  // Eight bytes at a time, each word read as a number whose first byte is its highest: the keys of a bulk
  // build are compared several times each, and most are short. The last word may overlap the one before,
  // whose bytes are equal by then.
  int compare_forward(const char* first, const char* second) const {
    if (key_length < sizeof(std::uint64_t)) return std::memcmp(first, second, key_length);
    const auto word_at = [](const char* bytes) {
      std::uint64_t word;
      std::memcpy(&word, bytes, sizeof word);
      return std::endian::native == std::endian::little ? __builtin_bswap64(word) : word;
    };
    for (std::size_t place = 0;; place += sizeof(std::uint64_t)) {
      if (place + sizeof(std::uint64_t) > key_length) place = key_length - sizeof(std::uint64_t);
      const std::uint64_t one = word_at(first + place);
      const std::uint64_t other = word_at(second + place);
      if (one != other) return one < other ? -1 : 1;
      if (place + sizeof(std::uint64_t) == key_length) return 0;
    }
  }
  int compare_backward(const char* first, const char* second) const;
};

// The position suffix of a key with duplicates. Its high byte comes first, so that equal texts sort by it.
void set_position_suffix(std::string& key, FilePosition position);
FilePosition position_suffix(std::string_view key);

}  // namespace qta::keyed
