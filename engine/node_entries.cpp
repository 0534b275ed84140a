/*
 * Turns whole keys into the stored form of a node's entries and back. On the way in, an entry's
 * trailing blanks are counted first, since they limit how many leading bytes it may share, and
 * both counts then fix the length appended. On the way out, EntryReader walks the bytes in order
 * and rebuilds each key over the one before it. An entry can therefore be read only after those in
 * front of it.
 */
#include "engine/node_entries.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/errors.h"

namespace qta::keyed {
namespace {

// A leaf with duplicates needs no pointer, since EntryReader::pointer() takes the position from
// the key's suffix.
bool has_pointers(const KeyLayout& layout, bool leaf) { return !(leaf && layout.duplicates); }

// With 10 compressible bytes, SMITH (5 trailing blanks) followed by SMITHSON (2) may share at most
// 10 - 5 = 5 bytes. All five agree, so L is 5, T is 2 and only SON is stored as text.
std::size_t leading_count(const KeyLayout& layout, const Entry* previous, const Entry& entry) {
  if (!layout.leading_count || previous == nullptr) return 0;
  const std::size_t most = most_leading(layout, previous->trailing_blanks, entry.trailing_blanks);
  // Eight bytes at a time while they agree: the first byte that differs ends the count.
  const char* one = previous->key.data();
  const char* other = entry.key.data();
  std::size_t count = 0;
  for (; count + sizeof(std::uint64_t) <= most; count += sizeof(std::uint64_t)) {
    std::uint64_t first_word;
    std::uint64_t second_word;
    std::memcpy(&first_word, one + count, sizeof first_word);
    std::memcpy(&second_word, other + count, sizeof second_word);
    if (const std::uint64_t differing = first_word ^ second_word; differing != 0) {
      // The byte that comes first in memory is the lowest of the word on a little-endian machine
      // and the highest on others. 19 equal bits make 19 / 8 = 2 equal bytes.
      const int bits = std::endian::native == std::endian::little ? std::countr_zero(differing)
                                                                  : std::countl_zero(differing);
      return count + static_cast<std::size_t>(bits) / 8;
    }
  }
  while (count < most && one[count] == other[count]) ++count;
  return count;
}

// Stops short of the suffix, whose bytes may happen to equal a blank. Gives 0 where the layout
// keeps no such count, so that the blanks are stored as text.
std::size_t trailing_blanks_of(const KeyLayout& layout, std::string_view key) {
  std::size_t text_end = layout.compressible;
  while (layout.trailing_count && text_end > 0 && key[text_end - 1] == ' ') --text_end;
  return layout.compressible - text_end;
}

}  // namespace

Entry new_entry(const KeyLayout& layout, std::string key, FilePosition pointer) {
  Entry entry{std::move(key), pointer};
  entry.trailing_blanks = trailing_blanks_of(layout, entry.key);
  return entry;
}

void set_entry(Entry& entry, const KeyLayout& layout, std::string_view key, FilePosition pointer) {
  entry.key.assign(key);
  entry.pointer = pointer;
  entry.trailing_blanks = trailing_blanks_of(layout, key);
}

void append_entry(std::string& bytes, const KeyLayout& layout, bool leaf, const Entry* previous,
                  const Entry& entry) {
  append_entry(bytes, layout, leaf, leading_count(layout, previous, entry), entry.key, entry.pointer,
               entry.trailing_blanks);
}

// Sized once and filled in place, as the bulk build appends an entry for every key.
void append_entry(std::string& bytes, const KeyLayout& layout, bool leaf, std::size_t leading,
                  std::string_view key, FilePosition position, std::size_t trailing_blanks) {
  const std::size_t pointer = has_pointers(layout, leaf) ? pointer_size : 0;
  // The two counts together must not exceed the compressible part, or this unsigned difference
  // wraps round.
  const std::size_t text = layout.compressible - leading - trailing_blanks;
  const std::size_t suffix = key.size() - layout.compressible;
  const std::size_t counts = (layout.leading_count ? 1 : 0) + (layout.trailing_count ? 1 : 0);
  const std::size_t start = bytes.size();
  bytes.resize(start + pointer + counts + text + suffix);
  // Taken only after the resize, which may move the buffer.
  char* field = bytes.data() + start;
  if (pointer != 0) {
    UInt32 stored;
    stored = position;
    std::memcpy(field, bytes_of(stored).data(), pointer_size);
    field += pointer_size;
  }
  if (layout.leading_count) *field++ = static_cast<char>(leading);
  if (layout.trailing_count) *field++ = static_cast<char>(trailing_blanks);
  std::memcpy(field, key.data() + leading, text);
  std::memcpy(field + text, key.data() + layout.compressible, suffix);
}

// The first `leading` bytes of `key` must be in place already: EntryReader still has them from the
// key before, and Node::insert copies them from the new key.
void expand_stored(const KeyLayout& layout, const char* field, std::size_t leading, std::size_t trailing,
                   char* key) {
  const std::size_t stored = layout.key_length - leading - trailing;
  // Without blanks to put back, text and suffix adjoin in the entry as in the key, so one copy
  // does for both.
  if (trailing == 0) {
    std::memcpy(key + leading, field, stored);
  } else {
    const std::size_t text = layout.compressible - leading - trailing;
    std::memcpy(key + leading, field, text);
    std::memset(key + leading + text, ' ', trailing);
    std::memcpy(key + layout.compressible, field + text, stored - text);
  }
}

EntryReader::EntryReader(const KeyLayout& layout, bool leaf, std::string_view bytes, int count)
    : layout_(layout),
      has_pointers_(has_pointers(layout, leaf)),
      begin_(bytes.data()),
      end_(begin_ + bytes.size()),
      current_(begin_),
      next_(begin_),
      remaining_(count) {}

// At the end it leaves the last entry current, so end_offset() still gives the end of the bytes;
// Node::splice needs that when it appends.
bool EntryReader::next() {
  const auto available = static_cast<std::size_t>(end_ - next_);
  if (remaining_ == 0) {
    if (available != 0) kffatal(Fatal::entry_outside_node);
    return false;
  }
  const std::size_t pointer = has_pointers_ ? pointer_size : 0;
  const std::size_t prefix = pointer + layout_.entry_size - layout_.key_length;
  if (prefix > available) kffatal(Fatal::entry_outside_node);

  const char* field = next_ + pointer;
  const std::size_t leading = layout_.leading_count ? static_cast<unsigned char>(*field++) : 0;
  const std::size_t trailing = layout_.trailing_count ? static_cast<unsigned char>(*field++) : 0;
  // Checked before the subtraction below, which could wrap. A first entry has no key to take
  // leading bytes from.
  if (leading + trailing > layout_.compressible || (leading > 0 && next_ == begin_)) {
    kffatal(Fatal::counts_exceed_key);
  }
  const std::size_t stored = layout_.key_length - leading - trailing;
  if (prefix + stored > available) kffatal(Fatal::entry_outside_node);

  expand_stored(layout_, field, leading, trailing, key_);
  leading_ = leading;
  trailing_blanks_ = trailing;
  current_ = next_;
  next_ = field + stored;
  --remaining_;
  return true;
}

FilePosition EntryReader::pointer() const {
  return has_pointers_ ? load<FilePosition>({current_, pointer_size}, 0)
                       : position_suffix({key_, layout_.key_length});
}

Entry EntryReader::entry() const {
  return {std::string(key_, layout_.key_length), pointer(), trailing_blanks_};
}

}  // namespace qta::keyed
