#include "engine/node.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/errors.h"

namespace qta::keyed {
namespace {

std::size_t preferred_split(std::size_t count, SplitRule rule) {
  if (rule == SplitRule::halves) return count / 2;
  return rule == SplitRule::keep_six_sevenths ? 6 * count / 7 : count / 7 + 1;
}

// The first place at or after `from` where the two keys differ, or `length` where they do not.
[[gnu::always_inline]] inline std::size_t first_difference(const char* one, const char* other,
                                                           std::size_t from, std::size_t length) {
  std::size_t place = from;
  for (; std::endian::native == std::endian::little && place + 8 <= length; place += 8) {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::memcpy(&first, one + place, 8);
    std::memcpy(&second, other + place, 8);
    if (first != second) return place + static_cast<std::size_t>(std::countr_zero(first ^ second) / 8);
  }
  while (place < length && one[place] == other[place]) ++place;
  return place;
}

// first_difference() for a position suffix, which is all there is to compare in a run of equal texts.
[[gnu::always_inline]] inline std::size_t suffix_difference(const char* one, const char* other,
                                                            std::size_t length) {
  if (length != pointer_size) return first_difference(one, other, 0, length);
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  std::memcpy(&first, one, pointer_size);
  std::memcpy(&second, other, pointer_size);
  if (first == second) return pointer_size;
  const std::uint32_t differing = first ^ second;
  return static_cast<std::size_t>(std::endian::native == std::endian::little ? std::countr_zero(differing)
                                                                             : std::countl_zero(differing)) /
         8;
}

[[gnu::always_inline]] inline std::uint32_t suffix_value_of(const char* bytes) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes, pointer_size);
  return std::endian::native == std::endian::little ? __builtin_bswap32(value) : value;
}

// How many entries from `at` on, at most `most`, repeat the sought text whole (L is all of it, and no
// trailing count) and sort below the key by their position suffix, which `below` compares.
template <class Below>
[[gnu::always_inline]] inline int repeats_below(const char* at, int most, std::size_t stride,
                                                std::size_t pointer, std::size_t prefix,
                                                std::size_t compressible, bool trailing_counted,
                                                Below below) {
  int passed = 0;
  for (; passed < most; ++passed, at += stride) {
    if (static_cast<unsigned char>(at[pointer]) != compressible) break;
    if (trailing_counted && at[pointer + 1] != 0) break;
    if (!below(at + prefix)) break;
  }
  return passed;
}

// The key that a search by leading counts looks for, with what it needs of the layout copied: every byte
// that the search reads might otherwise be the layout's.
struct SoughtKey {
  SoughtKey(const KeyLayout& layout, bool pointers, const std::string& key)
      : bytes(key.data()),
        key_length(layout.key_length),
        compressible(layout.compressible),
        suffix_length(layout.key_length - layout.compressible),
        trailing_counted(layout.trailing_count),
        pointer(pointers ? pointer_size : 0),
        prefix(pointer + layout.entry_size - layout.key_length),
        repeated_entry(prefix + suffix_length),
        text_end(layout.compressible),
        suffix_value(suffix_length == pointer_size ? suffix_value_of(bytes + compressible) : 0) {
    // From here to the end of its compressible part the key holds only blanks.
    while (text_end > 0 && bytes[text_end - 1] == ' ') --text_end;
  }

  const char* suffix() const { return bytes + compressible; }

  // Of the entries from `at` on, at most `most`: how many stand in a run of the key's own text below it.
  int repeats_below(const char* at, int most) const {
    if (suffix_length == pointer_size) {
      return qta::keyed::repeats_below(
          at, most, repeated_entry, pointer, prefix, compressible, trailing_counted,
          [value = suffix_value](const char* suffix) { return suffix_value_of(suffix) < value; });
    }
    return qta::keyed::repeats_below(
        at, most, repeated_entry, pointer, prefix, compressible, trailing_counted,
        [this](const char* suffix) { return std::memcmp(suffix, this->suffix(), suffix_length) < 0; });
  }

  // Where an entry that agrees with the key on its first `leading` bytes first differs from it, with the
  // entry's byte there: its text, its trailing blanks, then its suffix.
  std::pair<std::size_t, unsigned char> difference(const char* field, std::size_t leading,
                                                   std::size_t trailing) const {
    const std::size_t text = compressible - leading - trailing;
    std::size_t differs = leading + first_difference(field, bytes + leading, 0, text);
    char byte = differs < leading + text ? field[differs - leading] : ' ';
    if (differs == leading + text && differs < text_end) {
      while (bytes[differs] == ' ') ++differs;
    } else if (differs == leading + text) {
      differs = compressible + suffix_difference(field + text, suffix(), suffix_length);
      if (differs < key_length) byte = field[text + differs - compressible];
    }
    return {differs, static_cast<unsigned char>(byte)};
  }

  const char* bytes;
  std::size_t key_length;
  std::size_t compressible;
  std::size_t suffix_length;
  bool trailing_counted;
  std::size_t pointer;
  std::size_t prefix;          // an entry's pointer and counts
  std::size_t repeated_entry;  // the length of an entry that repeats the text before it whole
  std::size_t text_end;
  std::uint32_t suffix_value;
};

void skip(EntryReader& reader, int entries) {
  for (; entries > 0; --entries) {
    if (!reader.next()) kffatal(Fatal::entry_outside_node);
  }
}

}  // namespace

Node::Node(const KeyLayout& layout, int member, bool leaf) : layout_(&layout), member_(member), leaf_(leaf) {
  if (leaf) leaf_high_key_ = layout.highest_key();
}

Node::Node(const KeyLayout& layout, int member, FilePosition node_position, std::string_view page)
    : position(node_position), layout_(&layout), member_(member) {
  const auto header = record_from<NodeHeader>(page);
  if (header.node_member != member) kffatal(Fatal::node_of_other_member);
  if (header.key_count < 0) kffatal(Fatal::negative_key_count);
  right_sibling = header.right_sibling;
  left_sibling = header.left_sibling;
  leaf_ = header.leaf_flag != 0;
  count_ = header.key_count;

  const std::string_view area = page.substr(node_header_size);
  const std::size_t used = static_cast<std::uint16_t>(header.bytes_used.value());
  if (used > (leaf_ ? layout.high_key_offset : area.size())) kffatal(Fatal::entry_outside_node);
  entries_ = area.substr(0, used);
  if (leaf_) leaf_high_key_ = area.substr(layout.high_key_offset, layout.key_length);
}

std::string Node::page() const {
  NodeHeader header;
  header.right_sibling = right_sibling;
  header.left_sibling = left_sibling;
  header.key_count = static_cast<std::int16_t>(count_);
  header.bytes_used = static_cast<std::int16_t>(entries_.size());
  header.leaf_flag = leaf_ ? 1 : 0;
  header.node_member = static_cast<std::uint8_t>(member_);

  std::string page(layout_->node_size, '\0');
  page.replace(0, node_header_size, bytes_of(header));
  page.replace(node_header_size, entries_.size(), entries_);
  if (leaf_) page.replace(node_header_size + layout_->high_key_offset, leaf_high_key_.size(), leaf_high_key_);
  return page;
}

bool Node::overfull() const {
  return entries_.size() > (leaf_ ? layout_->leaf_limit : layout_->node_size - node_header_size);
}

std::string Node::high_key() const { return leaf_ ? leaf_high_key_ : entry(count_ - 1).key; }

bool Node::lies_to_the_right(const std::string& key) const {
  return leaf_ ? layout_->compare(key.data(), leaf_high_key_.data()) > 0 : find(key).number == count_;
}

// Each entry shares its first L bytes with the entry before it. Once an entry is known to be below the
// sought key and to agree with it on its first `matched` bytes, an entry with L above that is below it too,
// and one with L at most that agrees with the key on its first L bytes and needs comparing only from there
// on. So no key is ever put together: each entry is compared, where it must be, with the bytes it stores.
// The entries are checked as EntryReader checks them.
Node::Place Node::find(const std::string& key) const {
  if (layout_->backward || !layout_->leading_count) return find_by_comparing(key);
  const SoughtKey sought(*layout_, !(leaf_ && layout_->duplicates), key);
  const char* const begin = entries_.data();
  const char* const end = begin + entries_.size();
  const int count = count_;
  std::size_t matched = 0;
  std::size_t trailing_before = 0;
  const char* at = begin;
  for (int number = 0; number < count; ++number) {
    if (matched >= sought.compressible) {
      // Duplicates of the key's text stand in a run that differs only in the position suffix, and a new
      // one goes at its end: the run is passed by its suffixes alone. An entry of another shape, or one
      // that is not below the key, is left to the full comparison below, which also checks it.
      const auto room = (end - at) / static_cast<std::ptrdiff_t>(sought.repeated_entry);
      const int passed =
          sought.repeats_below(at, static_cast<int>(std::min<std::ptrdiff_t>(count - number, room)));
      if (passed > 0) {
        at += static_cast<std::size_t>(passed) * sought.repeated_entry;
        number += passed;
        trailing_before = 0;
        const char* const last = at - sought.repeated_entry + sought.prefix;
        matched = sought.compressible + suffix_difference(last, sought.suffix(), sought.suffix_length);
      }
      if (number == count) break;
    }
    const auto available = static_cast<std::size_t>(end - at);
    if (sought.prefix > available) kffatal(Fatal::entry_outside_node);
    const char* field = at + sought.pointer;
    const std::size_t leading = static_cast<unsigned char>(*field++);
    const std::size_t trailing = sought.trailing_counted ? static_cast<unsigned char>(*field++) : 0;
    if (leading + trailing > sought.compressible || (leading > 0 && number == 0)) {
      kffatal(Fatal::counts_exceed_key);
    }
    const std::size_t stored = sought.key_length - leading - trailing;
    if (sought.prefix + stored > available) kffatal(Fatal::entry_outside_node);

    if (leading <= matched) {
      const auto [differs, byte] = sought.difference(field, leading, trailing);
      if (differs == sought.key_length || byte > static_cast<unsigned char>(sought.bytes[differs])) {
        const std::size_t text = sought.compressible - leading - trailing;
        Place place{number, differs == sought.key_length,
                    sought.pointer != 0 ? load<FilePosition>({at, pointer_size}, 0)
                                        : position_suffix({field + text, sought.suffix_length})};
        place.neighbours_known = true;
        place.offset = static_cast<std::size_t>(at - begin);
        place.shared_before = matched;
        place.trailing_before = trailing_before;
        place.shared_after = differs;
        place.leading_after = leading;
        place.trailing_after = trailing;
        return place;
      }
      matched = differs;
    }
    trailing_before = trailing;
    at = field + stored;
  }
  if (at != end) kffatal(Fatal::entry_outside_node);
  Place place{count};
  place.neighbours_known = true;
  place.offset = entries_.size();
  place.shared_before = matched;
  place.trailing_before = trailing_before;
  return place;
}

Node::Place Node::find_by_comparing(const std::string& key) const {
  const char* const sought = key.data();
  int number = 0;
  for (EntryReader entries = reader(); entries.next(); ++number) {
    const int order = layout_->compare(entries.key(), sought);
    if (order >= 0) return {number, order == 0, entries.pointer()};
  }
  return {number};
}

Entry Node::entry(int number) const {
  if (number < 0) kffatal(Fatal::entry_outside_node);
  EntryReader entries = reader();
  skip(entries, number + 1);
  return entries.entry();
}

void Node::insert(int number, std::string key, FilePosition pointer) {
  splice(number, 0, new_entry(*layout_, std::move(key), pointer));
}

// The new entry leans on the one before it by what that has in common with the key, and the entry after it
// is stored again to lean on the new one. Its first L bytes are the key's, as find() saw.
void Node::insert(const Place& place, std::string key, FilePosition pointer) {
  if (!place.neighbours_known) return insert(place.number, std::move(key), pointer);
  const KeyLayout& layout = *layout_;
  const Entry added = new_entry(layout, std::move(key), pointer);
  const std::size_t leading =
      place.number == 0
          ? 0
          : std::min(place.shared_before, most_leading(layout, place.trailing_before, added.trailing_blanks));
  std::string replacement;
  append_entry(replacement, layout, leaf_, leading, added.key, pointer, added.trailing_blanks);
  std::size_t replaced = 0;
  if (place.number < count_) {
    const std::size_t pointer_bytes = leaf_ && layout.duplicates ? 0 : pointer_size;
    const std::size_t counts = layout.entry_size - layout.key_length;
    char after[longest_key];
    std::memcpy(after, added.key.data(), place.leading_after);
    expand_stored(layout, entries_.data() + place.offset + pointer_bytes + counts, place.leading_after,
                  place.trailing_after, after);
    const std::size_t leading_after =
        std::min(place.shared_after, most_leading(layout, added.trailing_blanks, place.trailing_after));
    append_entry(replacement, layout, leaf_, leading_after, {after, layout.key_length}, place.pointer,
                 place.trailing_after);
    replaced = pointer_bytes + counts + layout.key_length - place.leading_after - place.trailing_after;
  }
  entries_.replace(place.offset, replaced, replacement);
  ++count_;
}

void Node::erase(int number) { splice(number, 1, std::nullopt); }

void Node::redirect(int number, FilePosition child) {
  EntryReader entries = reader();
  skip(entries, number);
  store<FilePosition>(entries_, entries.end_offset(), child);
}

// The entry that follows the change is rewritten too, since it leans on the key before it.
void Node::splice(int number, int removed, const std::optional<Entry>& added) {
  EntryReader entries = reader();
  skip(entries, number);
  const Entry before = number > 0 ? entries.entry() : Entry{};
  const Entry* previous = number > 0 ? &before : nullptr;
  const std::size_t start = entries.end_offset();
  skip(entries, removed);

  std::string replacement;
  if (added) {
    append_entry(replacement, *layout_, leaf_, previous, *added);
    previous = &*added;
  }
  if (entries.next()) append_entry(replacement, *layout_, leaf_, previous, entries.entry());
  entries_.replace(start, entries.end_offset() - start, replacement);
  count_ += (added ? 1 : 0) - removed;
}

void Node::assign(std::span<const Entry> entries) {
  entries_.clear();
  const Entry* previous = nullptr;
  for (const Entry& entry : entries) {
    append_entry(entries_, *layout_, leaf_, previous, entry);
    previous = &entry;
  }
  count_ = static_cast<int>(entries.size());
}

Node Node::split_off(SplitRule rule) {
  std::vector<Entry> all;
  all.reserve(count_);
  for (EntryReader entries = reader(); entries.next();) all.push_back(entries.entry());

  Node upper = *this;
  upper.left_sibling = leaf_ ? position : 0;
  const auto divides_at = [&](std::size_t kept) {
    if (kept == 0 || kept >= all.size()) return false;
    assign(std::span(all).first(kept));
    upper.assign(std::span(all).subspan(kept));
    return !overfull() && !upper.overfull();
  };
  // Compressed entries differ so much in size that even half of them may be too many.
  bool divided = divides_at(preferred_split(all.size(), rule)) || divides_at(all.size() / 2);
  for (std::size_t kept = 1; !divided && kept < all.size(); ++kept) divided = divides_at(kept);
  if (!divided) kffatal(Fatal::no_place_for_entry);

  if (leaf_) leaf_high_key_ = all[count_ - 1].key;
  return upper;
}

}  // namespace qta::keyed
