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
// one place in each key, then moves the numbers into their groups, and the groups are sorted further from
// the next place on. The work grows with the number of keys, where comparing them would add a factor of their
// logarithm. A key that compares backward is taken from its last byte.
class ItemSort {
 public:
  ItemSort(const KeyLayout& layout, const char* items, std::size_t item_size)
      : layout_(layout), items_(items), item_size_(item_size) {}

  void sort(std::uint32_t* first, std::uint32_t* last) { sort_from(first, last, 0); }

 private:
  const char* item(std::uint32_t number) const { return items_ + std::size_t{number} * item_size_; }
  unsigned char byte_of(std::uint32_t number, std::size_t place) const {
    return static_cast<unsigned char>(
        item(number)[layout_.backward ? layout_.key_length - 1 - place : place]);
  }

  void sort_from(std::uint32_t* first, std::uint32_t* last, std::size_t place) {
    constexpr std::ptrdiff_t few = 32;
    for (; last - first > few && place < layout_.key_length; ++place) {
      std::array<std::size_t, 256> counts{};
      for (const std::uint32_t* number = first; number != last; ++number) ++counts[byte_of(*number, place)];
      if (std::find(counts.begin(), counts.end(), static_cast<std::size_t>(last - first)) != counts.end())
        continue;

      std::array<std::size_t, 256> starts{};
      std::array<std::size_t, 256> ends{};
      for (std::size_t byte = 0, total = 0; byte < counts.size(); ++byte) {
        starts[byte] = total;
        total += counts[byte];
        ends[byte] = total;
      }
      std::array<std::size_t, 256> next = starts;
      for (std::size_t byte = 0; byte < counts.size(); ++byte) {
        while (next[byte] < ends[byte]) {
          std::uint32_t number = first[next[byte]];
          for (unsigned char own = byte_of(number, place); own != byte; own = byte_of(number, place)) {
            std::swap(number, first[next[own]++]);
          }
          first[next[byte]++] = number;
        }
      }
      for (std::size_t byte = 0; byte < counts.size(); ++byte) {
        if (counts[byte] > 1) sort_from(first + starts[byte], first + ends[byte], place + 1);
      }
      return;
    }
    std::sort(first, last, [this](std::uint32_t one, std::uint32_t other) {
      return layout_.compare(item(one), item(other)) < 0;
    });
  }

  const KeyLayout& layout_;
  const char* items_;
  std::size_t item_size_;
};

}  // namespace

std::uint64_t WorkSpace::append(std::string_view bytes) {
  if (!file_) file_ = make_();
  const std::uint64_t offset = end_;
  write_or_fail(*file_, offset, bytes);
  end_ += bytes.size();
  return offset;
}

void WorkSpace::close() {
  if (const FileHandle file = std::move(file_)) static_cast<void>(file->close());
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
  if (!items_.empty() && in_order_) {
    in_order_ = layout_.compare(items_.data() + items_.size() - item_size_, key.data()) < 0;
  }
  items_.append(key.data(), layout_.key_length);
  if (!layout_.duplicates) {
    UInt32 stored;
    stored = pointer;
    items_ += bytes_of(stored);
  }
  ++count_;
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
  if (!in_order_)
    ItemSort(layout_, items_.data(), item_size_).sort(order_.data(), order_.data() + order_.size());
  in_order_ = true;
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
  for (const std::uint32_t number : order_) {
    block.append(item_at(number), item_size_);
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
  for (const std::uint32_t number : order_) {
    const char* item = item_at(number);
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
    return next_in_memory < order_.size() ? item_at(order_[next_in_memory++]) : nullptr;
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
