#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addon/dictionary/dd_record.h"
#include "addon/library/external_sort.h"

// A dictionary's .idx file: a 16-bit count, then that many entries in key order. Keys repeat.

namespace qta::addon {

using DdKey = Text<6>;

struct DdIndexEntry {
  DdKey key;
  UInt32 offset;
};
static_assert(sizeof(DdIndexEntry) == 10);

inline constexpr std::size_t index_count_size = 2;
inline constexpr std::size_t most_index_entries = 65535;

// An index in memory.
class DdIndex {
 public:
  // Nothing when the bytes hold fewer entries than they claim, or hold them out of order.
  static std::optional<DdIndex> from_bytes(std::string_view bytes);
  std::string bytes() const;

  // The entries whose keys start with the text, in order.
  std::vector<DdIndexEntry> ddfind(std::string_view text) const;
  // Goes behind the entries with the same key. False when the index is full.
  [[nodiscard]] bool ddaddkey(const DdRecord& record, std::uint32_t offset);

 private:
  std::vector<DdIndexEntry> entries_;
};

// Makes a whole index from records given in file order. `module` is code 1 of its internal errors.
class IndexBuilder {
 public:
  IndexBuilder(WorkFileMaker opentemp, int module);

  void add(const DdRecord& record, std::uint32_t offset);
  // Writes the index, complete and on the disk, beside the file that it is to replace.
  WorkFile finish(FileSystem& files, std::string_view index_name) &&;

 private:
  SortControl sort_;
  int module_;
  std::size_t count_ = 0;
};

}  // namespace qta::addon
