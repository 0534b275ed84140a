#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/key_layout.h"

// The entries of a node lie one behind the other:
//
//   pointer   4 bytes   except in the leaves of a member with duplicates
//   L         1 byte    if the key type counts them: leading bytes taken from the key before
//   T         1 byte    if the key type counts them: trailing blanks left out
//   text      the compressible part of the key without those L + T bytes
//   suffix    4 bytes   with duplicates: the record's position
//
// L never reaches into the trailing blanks of either key, so removing an entry cannot make a node grow.

namespace qta::keyed {

struct Entry {
  std::string key;
  FilePosition pointer = 0;  // to a record in a leaf, else to a node
  // Kept as found when an entry is rewritten, since the next entry's L was chosen to suit it.
  std::size_t trailing_blanks = 0;
};

Entry new_entry(const KeyLayout& layout, std::string key, FilePosition pointer);
// The same into `entry`, whose room is used again.
void set_entry(Entry& entry, const KeyLayout& layout, std::string_view key, FilePosition pointer);

// Adds the stored form of `entry` to `bytes`. `previous` is null for the first entry of a node.
void append_entry(std::string& bytes, const KeyLayout& layout, bool leaf, const Entry* previous,
                  const Entry& entry);
// The same for a key of the layout's length whose leading count the caller knows already.
void append_entry(std::string& bytes, const KeyLayout& layout, bool leaf, std::size_t leading,
                  std::string_view key, FilePosition pointer, std::size_t trailing_blanks);
// The most leading bytes that an entry may take from the one before it, given both their trailing blanks.
inline std::size_t most_leading(const KeyLayout& layout, std::size_t trailing_before, std::size_t trailing) {
  return layout.compressible - std::max(trailing_before, trailing);
}
// Writes the bytes of a key from `leading` on, as stored in an entry's `field` after its counts.
void expand_stored(const KeyLayout& layout, const char* field, std::size_t leading, std::size_t trailing,
                   char* key);

// Expands the entries of a node one after the other. Bytes that are not `count` whole entries are fatal.
// The layout and the bytes must outlive it.
class EntryReader {
 public:
  EntryReader(const KeyLayout& layout, bool leaf, std::string_view bytes, int count);

  // Moves to the next entry; the first call, to the first. False when there is none.
  bool next();

  const char* key() const { return key_; }
  // How many leading bytes the current entry takes from the key before it.
  std::size_t leading() const { return leading_; }
  FilePosition pointer() const;
  Entry entry() const;
  // Where the current entry ends within the bytes; 0 before the first.
  std::size_t end_offset() const { return static_cast<std::size_t>(next_ - begin_); }

 private:
  const KeyLayout& layout_;
  bool has_pointers_;
  const char* begin_;
  const char* end_;
  const char* current_;
  const char* next_;
  int remaining_;
  std::size_t leading_ = 0;
  std::size_t trailing_blanks_ = 0;
  char key_[longest_key] = {};
};

}  // namespace qta::keyed
