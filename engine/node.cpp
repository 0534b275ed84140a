#include "engine/node.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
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
  const KeyLayout& layout = *layout_;
  const char* const sought = key.data();
  const std::size_t pointer = leaf_ && layout.duplicates ? 0 : pointer_size;
  const std::size_t prefix = pointer + layout.entry_size - layout.key_length;
  const char* const begin = entries_.data();
  const char* const end = begin + entries_.size();
  // From here to the end of its compressible part the key holds only blanks.
  std::size_t sought_text_end = layout.compressible;
  while (sought_text_end > 0 && sought[sought_text_end - 1] == ' ') --sought_text_end;
  std::size_t matched = 0;
  std::size_t trailing_before = 0;
  const char* at = begin;
  for (int number = 0; number < count_; ++number) {
    const auto available = static_cast<std::size_t>(end - at);
    if (prefix > available) kffatal(Fatal::entry_outside_node);
    const char* field = at + pointer;
    const std::size_t leading = static_cast<unsigned char>(*field++);
    const std::size_t trailing = layout.trailing_count ? static_cast<unsigned char>(*field++) : 0;
    if (leading + trailing > layout.compressible || (leading > 0 && number == 0)) {
      kffatal(Fatal::counts_exceed_key);
    }
    const std::size_t stored = layout.key_length - leading - trailing;
    if (prefix + stored > available) kffatal(Fatal::entry_outside_node);

    if (leading <= matched) {
      // The entry's text, its trailing blanks and its suffix, against the key from byte L on.
      const std::size_t text = layout.compressible - leading - trailing;
      std::size_t differs = leading + first_difference(field, sought + leading, 0, text);
      char byte = differs < leading + text ? field[differs - leading] : ' ';
      if (differs == leading + text && differs < sought_text_end) {
        while (sought[differs] == ' ') ++differs;
      } else if (differs == leading + text) {
        differs = layout.compressible + suffix_difference(field + text, sought + layout.compressible,
                                                          layout.key_length - layout.compressible);
        if (differs < layout.key_length) byte = field[text + differs - layout.compressible];
      }
      if (differs == layout.key_length ||
          static_cast<unsigned char>(byte) > static_cast<unsigned char>(sought[differs])) {
        Place place{number, differs == layout.key_length,
                    pointer != 0 ? load<FilePosition>({at, pointer_size}, 0)
                                 : position_suffix({field + text, layout.key_length - layout.compressible})};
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
  Place place{count_};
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
