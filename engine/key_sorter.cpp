#include "engine/key_sorter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace qta::keyed {
namespace {

constexpr std::size_t spill_block = 256 * 1024;
constexpr std::size_t least_merge_block = 64 * 1024;
constexpr std::size_t most_merge_block = 1024 * 1024;

// Refuses the second of two equal keys, so that a member without duplicates never holds one twice.
class OrderCheck {
 public:
  explicit OrderCheck(const KeyLayout& layout) : layout_(layout) {}

  void pass(const char* key) {
    if (any_ && layout_.compare(last_.data(), key) >= 0) throw BulkFailure{KE_KEYEXISTS};
    std::memcpy(last_.data(), key, layout_.key_length);
    any_ = true;
  }

 private:
  const KeyLayout& layout_;
  std::array<char, longest_key> last_{};
  bool any_ = false;
};

// Puts the numbers of fixed-size items in the order of their keys, byte by byte: a pass counts the bytes at
// one place in each key, then deals the numbers out into their groups, keeping their order within each, and
// the groups are sorted further from the next place on. The work grows with the number of keys, where
// comparing them would add a factor of their logarithm. The byte at the place is kept beside each number, and
// the pass that deals a number out fetches the next one, so that each pass reaches into the items once.
// Beyond the first `deciding` bytes, items are already in the order of their numbers. A key that compares
// backward is taken from its last byte.
class ItemSort {
 public:
  ItemSort(const KeyLayout& layout, const char* items, std::size_t item_size, std::size_t deciding)
      : layout_(layout), items_(items), item_size_(item_size), deciding_(deciding) {}

  void sort(std::uint32_t* first, std::uint32_t* last) {
    const auto size = static_cast<std::size_t>(last - first);
    if (size < 2 || deciding_ == 0) return;
    numbers_room_.resize(size);
    bytes_.resize(size);
    bytes_room_.resize(size);
    fetch_bytes(first, size, bytes_.data(), 0);
    sort_from({first, numbers_room_.data(), bytes_.data(), bytes_room_.data()}, size, 0);
  }

 private:
  // The numbers of a group, their bytes at the place, and as much room for dealing both out.
  struct Group {
    std::uint32_t* numbers;
    std::uint32_t* numbers_room;
    unsigned char* bytes;
    unsigned char* bytes_room;

    Group from(std::size_t start) const {
      return {numbers + start, numbers_room + start, bytes + start, bytes_room + start};
    }
  };

  static constexpr std::size_t fetch_distance = 16;

  const char* item(std::uint32_t number) const { return items_ + std::size_t{number} * item_size_; }
  unsigned char byte_of(std::uint32_t number, std::size_t place) const {
    return static_cast<unsigned char>(
        item(number)[layout_.backward ? layout_.key_length - 1 - place : place]);
  }
  void fetch_ahead(const std::uint32_t* numbers, std::size_t at, std::size_t size) const {
    if (at + fetch_distance < size) __builtin_prefetch(item(numbers[at + fetch_distance]));
  }
  void fetch_bytes(const std::uint32_t* numbers, std::size_t size, unsigned char* bytes, std::size_t place) {
    for (std::size_t at = 0; at < size; ++at) {
      fetch_ahead(numbers, at, size);
      bytes[at] = byte_of(numbers[at], place);
    }
  }

  void sort_from(Group group, std::size_t size, std::size_t place) {
    constexpr std::size_t few = 64;
    for (; size > few && place < deciding_; ++place) {
      const bool more = place + 1 < deciding_;
      std::array<std::size_t, 256> counts{};
      for (std::size_t at = 0; at < size; ++at) ++counts[group.bytes[at]];
      if (std::find(counts.begin(), counts.end(), size) != counts.end()) {
        if (more) fetch_bytes(group.numbers, size, group.bytes, place + 1);
        continue;
      }

      std::array<std::size_t, 256> next{};
      for (std::size_t byte = 0, total = 0; byte < counts.size(); ++byte) {
        next[byte] = total;
        total += counts[byte];
      }
      for (std::size_t at = 0; at < size; ++at) {
        const std::uint32_t number = group.numbers[at];
        const std::size_t to = next[group.bytes[at]]++;
        group.numbers_room[to] = number;
        if (more) {
          fetch_ahead(group.numbers, at, size);
          group.bytes_room[to] = byte_of(number, place + 1);
        }
      }
      std::copy_n(group.numbers_room, size, group.numbers);
      if (more) std::copy_n(group.bytes_room, size, group.bytes);
      for (std::size_t byte = 0, start = 0; byte < counts.size(); start += counts[byte++]) {
        if (counts[byte] > 1) sort_from(group.from(start), counts[byte], place + 1);
      }
      return;
    }
    if (place >= deciding_) return;
    std::sort(group.numbers, group.numbers + size, [this](std::uint32_t one, std::uint32_t other) {
      return layout_.compare(item(one), item(other)) < 0;
    });
  }

  const KeyLayout& layout_;
  const char* items_;
  std::size_t item_size_;
  std::size_t deciding_;
  std::vector<std::uint32_t> numbers_room_;
  std::vector<unsigned char> bytes_;
  std::vector<unsigned char> bytes_room_;
};

}  // namespace

std::uint64_t WorkSpace::append(std::string_view bytes) {
  if (!file_) file_ = make_();
  const std::uint64_t offset = end_;
  write_or_fail(*file_, offset, bytes);
  end_ += bytes.size();
  return offset;
}

// The runs are read by then, and emptying the file first leaves its sync at the close nothing to carry to
// the disk.
void WorkSpace::close() {
  if (const FileHandle file = std::move(file_)) {
    static_cast<void>(file->resize(0));
    static_cast<void>(file->close());
  }
}

// With duplicates the key ends in the record's position, which is then the pointer as well.
KeySorter::KeySorter(const KeyLayout& layout, WorkSpace& work, std::size_t memory)
    : layout_(layout),
      work_(work),
      item_size_(layout.key_length + (layout.duplicates ? 0 : pointer_size)),
      most_items_(std::max<std::size_t>(memory / (item_size_ + sizeof(std::uint32_t)), 2)) {}

void KeySorter::add(std::string_view key, FilePosition pointer) {
  if (items_.size() >= most_items_ * item_size_) spill();
  // The room for a whole run is taken at once, so that it is never copied as it grows.
  if (items_.capacity() < most_items_ * item_size_) {
    items_.reserve(most_items_ * item_size_);
    order_.reserve(most_items_);
  }
  const std::size_t start = items_.size();
  items_.resize(start + item_size_);
  char* item = items_.data() + start;
  std::memcpy(item, key.data(), layout_.compressible);
  // The pointer is stored high byte first, as a position suffix, or as the engine stores pointers.
  if (layout_.duplicates) {
    for (std::size_t place = pointer_size; place-- > 0;)
      item[layout_.compressible + place] = static_cast<char>(pointer >> (8 * (pointer_size - 1 - place)));
  } else {
    UInt32 stored;
    stored = pointer;
    std::memcpy(item + layout_.key_length, bytes_of(stored).data(), pointer_size);
  }
  if (start != 0) {
    if (in_order_) in_order_ = layout_.compare(item - item_size_, item) < 0;
    positions_rise_ = positions_rise_ && pointer > last_pointer_;
  }
  last_pointer_ = pointer;
  ++count_;
}

// The items lie in the order in which they came, so that taking them in sorted order reaches all over them:
// the one that will be wanted a few steps later is fetched meanwhile.
const char* KeySorter::sorted_item(std::size_t place) const {
  constexpr std::size_t fetch_distance = 16;
  if (place + fetch_distance < order_.size()) __builtin_prefetch(item_at(order_[place + fetch_distance]));
  return item_at(order_[place]);
}

FilePosition KeySorter::pointer_of(const char* item) const {
  if (layout_.duplicates) return position_suffix({item, layout_.key_length});
  UInt32 pointer;
  std::memcpy(&pointer, item + layout_.key_length, pointer_size);
  return pointer;
}

void KeySorter::sort_items() {
  order_.resize(items_.size() / item_size_);
  for (std::size_t number = 0; number < order_.size(); ++number)
    order_[number] = static_cast<std::uint32_t>(number);
  // Keys that differ only in their rising position suffixes are in order as they came.
  const bool by_text_alone = layout_.duplicates && !layout_.backward && positions_rise_;
  if (!in_order_) {
    ItemSort(layout_, items_.data(), item_size_, by_text_alone ? layout_.compressible : layout_.key_length)
        .sort(order_.data(), order_.data() + order_.size());
  }
  in_order_ = true;
  positions_rise_ = true;
}

void KeySorter::spill() {
  sort_items();
  std::string block;
  std::optional<std::uint64_t> start;
  const auto write_block = [&] {
    const std::uint64_t offset = work_.append(block);
    if (!start) start = offset;
    block.clear();
  };
  for (std::size_t place = 0; place < order_.size(); ++place) {
    block.append(sorted_item(place), item_size_);
    if (block.size() >= spill_block) write_block();
  }
  if (!block.empty()) write_block();
  runs_.push_back({start.value_or(0), order_.size()});
  // The room is kept for the next run, which fills it again.
  items_.clear();
}

void KeySorter::deliver(const Taker& take) {
  if (!runs_.empty()) return merge(take);
  sort_items();
  OrderCheck order(layout_);
  for (std::size_t place = 0; place < order_.size(); ++place) {
    const char* item = sorted_item(place);
    order.pass(item);
    take({item, layout_.key_length}, pointer_of(item));
  }
  items_.clear();
  items_.shrink_to_fit();
  order_.clear();
  order_.shrink_to_fit();
}

// The last run stays in memory, where it is merged from, and each of the others is read in blocks.
void KeySorter::merge(const Taker& take) {
  sort_items();
  const std::size_t block =
      std::clamp(most_items_ * item_size_ / (runs_.size() + 1), least_merge_block, most_merge_block);
  std::vector<BlockReader> readers;
  for (const Run& run : runs_) {
    readers.emplace_back(work_.file(), run.offset, run.offset + run.count * item_size_, block);
  }
  std::size_t next_in_memory = 0;
  // The run after the last on the disk is the one in memory.
  const auto next_of = [&](std::size_t run) -> const char* {
    if (run < readers.size()) return readers[run].at_end() ? nullptr : readers[run].read(item_size_).data();
    return next_in_memory < order_.size() ? sorted_item(next_in_memory++) : nullptr;
  };
  struct Head {
    const char* item;
    std::size_t run;
  };
  const auto later = [this](const Head& first, const Head& second) {
    return layout_.compare(first.item, second.item) > 0;
  };
  std::vector<Head> heads;
  for (std::size_t run = 0; run <= readers.size(); ++run) {
    if (const char* item = next_of(run)) heads.push_back({item, run});
  }
  std::make_heap(heads.begin(), heads.end(), later);
  OrderCheck order(layout_);
  while (!heads.empty()) {
    std::pop_heap(heads.begin(), heads.end(), later);
    const Head head = heads.back();
    order.pass(head.item);
    take({head.item, layout_.key_length}, pointer_of(head.item));
    if (const char* item = next_of(head.run)) {
      heads.back().item = item;
      std::push_heap(heads.begin(), heads.end(), later);
    } else {
      heads.pop_back();
    }
  }
  items_.clear();
  items_.shrink_to_fit();
  order_.clear();
  order_.shrink_to_fit();
}

}  // namespace qta::keyed
