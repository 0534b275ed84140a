/*
 * Pairs each record's key with its offset in the record file and keeps these entries in key order.
 * DdIndex does this in memory, for prefix lookups and single insertions, while IndexBuilder passes
 * the entries of a whole file through an external sort. Both put the same count in front of the
 * same entry layout, so an index from either can be loaded by from_bytes.
 */
#include "addon/dictionary/dd_index.h"

#include <algorithm>

namespace qta::addon {
namespace {

DdIndexEntry entry_for(const DdRecord& record, std::uint32_t offset) {
  DdIndexEntry entry;
  entry.key = ddkey(record);
  entry.offset = offset;
  return entry;
}

std::string count_bytes(std::size_t count) {
  std::string bytes(index_count_size, '\0');
  store<std::uint16_t>(bytes, 0, static_cast<std::uint16_t>(count));
  return bytes;
}

}  // namespace

std::optional<DdIndex> DdIndex::from_bytes(std::string_view bytes) {
  // A count of 3 gives 2 + 3 * 10 = 32 bytes. Bytes beyond that are ignored; fewer are refused.
  const std::size_t end = index_count_size + load<std::uint16_t>(bytes, 0) * sizeof(DdIndexEntry);
  if (bytes.size() < end) return std::nullopt;
  DdIndex index;
  for (std::size_t offset = index_count_size; offset < end; offset += sizeof(DdIndexEntry)) {
    index.entries_.push_back(record_from<DdIndexEntry>(bytes.substr(offset)));
  }
  const auto by_key = [](const auto& first, const auto& second) {
    return first.key.view() < second.key.view();
  };
  if (!std::is_sorted(index.entries_.begin(), index.entries_.end(), by_key)) return std::nullopt;
  return index;
}

std::string DdIndex::bytes() const {
  std::string bytes = count_bytes(entries_.size());
  for (const DdIndexEntry& entry : entries_) bytes += bytes_of(entry);
  return bytes;
}

std::vector<DdIndexEntry> DdIndex::ddfind(std::string_view text) const {
  // In key order the matches form one run that starts at the first key not below the text. For
  // "D0012" among D00119, D00120, D00121 and D00130 that is the middle two; an empty text matches
  // every entry.
  const auto first = std::partition_point(entries_.begin(), entries_.end(),
                                          [&](const DdIndexEntry& entry) { return entry.key.view() < text; });
  const auto last = std::partition_point(
      first, entries_.end(), [&](const DdIndexEntry& entry) { return entry.key.view().starts_with(text); });
  return {first, last};
}

bool DdIndex::ddaddkey(const DdRecord& record, std::uint32_t offset) {
  if (entries_.size() == most_index_entries) return false;
  const DdIndexEntry added = entry_for(record, offset);
  // With `<=` the search passes equal keys, so ddfind returns records of one key in the order they
  // were added.
  const auto place = std::partition_point(entries_.begin(), entries_.end(), [&](const DdIndexEntry& entry) {
    return entry.key.view() <= added.key.view();
  });
  entries_.insert(place, added);
  return true;
}

IndexBuilder::IndexBuilder(WorkFileMaker opentemp, int module)
    : sort_({.record_size = sizeof(DdIndexEntry), .key_length = DdKey::size()}, std::move(opentemp), module),
      module_(module) {}

void IndexBuilder::add(const DdRecord& record, std::uint32_t offset) {
  // The count has 16 bits in the file, so the 65536th record ends the build instead of wrapping
  // the count to 0.
  if (++count_ > most_index_entries) interror(module_, RC_NOMEM);
  sort_.sortput(bytes_of(entry_for(record, offset)));
}

WorkFile IndexBuilder::finish(FileSystem& files, std::string_view index_name) && {
  WorkFile index = created(WorkFile::beside(files, index_name), module_);
  ByteWriter writer(index.file(), module_);
  writer.write(count_bytes(count_));
  // Without records the sort is never run, and the index is the two count bytes alone.
  if (count_ > 0) copy_contents(std::move(sort_).sortend().file(), writer, module_);
  writer.flush();
  if (failed(index.close())) interror(module_, RC_WRITEFAIL);
  return index;
}

}  // namespace qta::addon
