/*
 * Derives the measures of an index member's entries from its file header, compares keys from their
 * last byte, and writes and reads the record position at a key's end.
 */
#include "engine/key_layout.h"

namespace qta::keyed {

// Members are initialised in the order of their declaration, so the lengths and flags must stay
// declared ahead of the sizes computed from them.
KeyLayout::KeyLayout(const KeyedFileHeader& header, std::size_t size_of_node)
    : node_size(size_of_node),
      key_length(header.key_length),
      duplicates(header.duplicates != 0),
      backward((header.key_type & compares_backward) != 0),
      leading_count((header.key_type & counts_leading) != 0),
      trailing_count((header.key_type & counts_trailing) != 0),
      compressible(key_length - (duplicates ? pointer_size : 0)),
      entry_size(key_length + (leading_count ? 1 : 0) + (trailing_count ? 1 : 0)),
      leaf_limit(header.leaf_bytes) {
  const std::size_t pointer = duplicates ? 0 : pointer_size;
  // This is where the last of leaf_keys uncompressed keys starts. For 5 keys of 10 bytes without
  // counts it is 4 * 14 + 4 = 60, or 4 * 10 = 40 with duplicates.
  high_key_offset = (header.leaf_keys - 1) * (entry_size + pointer) + pointer;
}

int KeyLayout::compare_backward(const char* first, const char* second) const {
  for (std::size_t place = key_length; place-- > 0;) {
    // Plain char may be signed, which would sort byte 0x80 below 0x7F.
    const int difference =
        static_cast<unsigned char>(first[place]) - static_cast<unsigned char>(second[place]);
    if (difference != 0) return difference;
  }
  return 0;
}

void set_position_suffix(std::string& key, FilePosition position) {
  char* suffix = key.data() + key.size() - pointer_size;
  // Position 0x01020304 is stored as the bytes 01 02 03 04, filled from the last. The key must
  // already have room for them.
  for (std::size_t place = pointer_size; place-- > 0; position >>= 8)
    suffix[place] = static_cast<char>(position);
}

FilePosition position_suffix(std::string_view key) {
  const auto* suffix = reinterpret_cast<const unsigned char*>(key.data() + key.size() - pointer_size);
  return FilePosition{suffix[0]} << 24 | FilePosition{suffix[1]} << 16 | FilePosition{suffix[2]} << 8 |
         suffix[3];
}

}  // namespace qta::keyed
