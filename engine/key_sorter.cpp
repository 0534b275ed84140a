#include "engine/key_sorter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <queue>

namespace qta::keyed {
namespace {

constexpr std::size_t spill_block = 256 * 1024;
constexpr std::size_t least_merge_block = 64 * 1024;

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

// Byte by byte from the first, as most key types compare: a pass that counts the bytes at one place in each
// key, then moves the keys into their groups, and the groups are sorted further from the next place on.
// The work grows with the number of keys, where comparing them would add a factor of their logarithm.
void radix_sort(const char** first, const char** last, std::size_t place, std::size_t length) {
  constexpr std::ptrdiff_t few = 32;
  for (; last - first > few && place < length; ++place) {
    std::array<std::size_t, 256> counts{};
    for (const char** item = first; item != last; ++item)
      ++counts[static_cast<unsigned char>((*item)[place])];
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
        const char* item = first[next[byte]];
        for (auto own = static_cast<unsigned char>(item[place]); own != byte;
             own = static_cast<unsigned char>(item[place])) {
          std::swap(item, first[next[own]++]);
        }
        first[next[byte]++] = item;
      }
    }
    for (std::size_t byte = 0; byte < counts.size(); ++byte) {
      if (counts[byte] > 1) radix_sort(first + starts[byte], first + ends[byte], place + 1, length);
    }
    return;
  }
  std::sort(first, last, [&](const char* one, const char* other) {
    return std::memcmp(one + place, other + place, length - place) < 0;
  });
}

FilePosition pointer_of(const char* item, std::size_t key_length) {
  UInt32 pointer;
  std::memcpy(&pointer, item + key_length, pointer_size);
  return pointer;
}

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

KeySorter::KeySorter(const KeyLayout& layout, WorkSpace& work, std::size_t memory)
    : layout_(layout),
      work_(work),
      item_size_(layout.key_length + pointer_size),
      most_items_(std::max<std::size_t>(memory / (item_size_ + sizeof(const char*)), 2)) {}

void KeySorter::add(std::string_view key, FilePosition pointer) {
  if (items_.size() / item_size_ >= most_items_) spill();
  if (!items_.empty() && in_order_) {
    in_order_ = layout_.compare(items_.data() + items_.size() - item_size_, key.data()) < 0;
  }
  items_.append(key.substr(0, layout_.key_length));
  UInt32 stored;
  stored = pointer;
  items_ += bytes_of(stored);
  ++count_;
}

std::vector<const char*> KeySorter::sorted_items() const {
  std::vector<const char*> items;
  items.reserve(items_.size() / item_size_);
  for (std::size_t offset = 0; offset < items_.size(); offset += item_size_) items.push_back(&items_[offset]);
  if (in_order_) return items;
  if (layout_.backward) {
    std::sort(items.begin(), items.end(),
              [this](const char* first, const char* second) { return layout_.compare(first, second) < 0; });
  } else {
    radix_sort(items.data(), items.data() + items.size(), 0, layout_.key_length);
  }
  return items;
}

void KeySorter::spill() {
  const std::vector<const char*> items = sorted_items();
  std::string block;
  std::optional<std::uint64_t> start;
  const auto write_block = [&] {
    const std::uint64_t offset = work_.append(block);
    if (!start) start = offset;
    block.clear();
  };
  for (const char* item : items) {
    block.append(item, item_size_);
    if (block.size() >= spill_block) write_block();
  }
  if (!block.empty()) write_block();
  runs_.push_back({start.value_or(0), items.size()});
  // The room is kept for the next run, which fills it again.
  items_.clear();
  in_order_ = true;
}

void KeySorter::deliver(const Taker& take) {
  if (!runs_.empty()) return merge(take);
  OrderCheck order(layout_);
  for (const char* item : sorted_items()) {
    order.pass(item);
    take({item, layout_.key_length}, pointer_of(item, layout_.key_length));
  }
  items_.clear();
  items_.shrink_to_fit();
}

// The last run stays in memory, where it is merged from, and the blocks of the others share the rest.
void KeySorter::merge(const Taker& take) {
  const std::vector<const char*> in_memory = sorted_items();
  const std::size_t block = std::max(least_merge_block, most_items_ * item_size_ / (runs_.size() + 1));
  std::vector<BlockReader> readers;
  for (const Run& run : runs_) {
    readers.emplace_back(work_.file(), run.offset, run.offset + run.count * item_size_, block);
  }
  std::size_t next_in_memory = 0;
  // The run after the last on the disk is the one in memory.
  const auto next_of = [&](std::size_t run) -> const char* {
    if (run < readers.size()) return readers[run].at_end() ? nullptr : readers[run].read(item_size_).data();
    return next_in_memory < in_memory.size() ? in_memory[next_in_memory++] : nullptr;
  };
  struct Head {
    const char* item;
    std::size_t run;
  };
  const auto later = [this](const Head& first, const Head& second) {
    return layout_.compare(first.item, second.item) > 0;
  };
  std::priority_queue<Head, std::vector<Head>, decltype(later)> heads(later);
  for (std::size_t run = 0; run <= readers.size(); ++run) {
    if (const char* item = next_of(run)) heads.push({item, run});
  }
  OrderCheck order(layout_);
  while (!heads.empty()) {
    const Head head = heads.top();
    heads.pop();
    order.pass(head.item);
    take({head.item, layout_.key_length}, pointer_of(head.item, layout_.key_length));
    if (const char* item = next_of(head.run)) heads.push({item, head.run});
  }
  items_.clear();
  items_.shrink_to_fit();
}

}  // namespace qta::keyed
