/*
 * Sorts more records than fit in memory. Each full buffer is sorted and merged with the file of
 * all earlier records into a new work file, which then takes the old one's place.
 */
#include "addon/library/external_sort.h"

#include <algorithm>

#include "addon/library/byte_stream.h"

namespace qta::addon {

void SortControl::sortput(std::string_view record) {
  // With a run_size of 5000, the 5001st record causes the first merge and starts the next buffer.
  if (buffer_.size() == parameters_.run_size) sortflush();
  buffer_.emplace_back(record);
}

WorkFile SortControl::sortend() && {
  // This runs even with an empty buffer, so that sorted_ holds a file when no records were given.
  sortflush();
  return std::move(*sorted_);
}

std::string_view SortControl::key_of(std::string_view record) const {
  // string_view compares characters as unsigned, so byte 80 hex sorts behind 7F.
  return record.substr(parameters_.key_position, parameters_.key_length);
}

void SortControl::sortflush() {
  std::stable_sort(buffer_.begin(), buffer_.end(),
                   [this](const auto& first, const auto& second) { return key_of(first) < key_of(second); });
  WorkFile merged = created(opentemp_(), module_);
  ByteWriter writer(merged.file(), module_);
  auto next = buffer_.begin();
  if (sorted_) {
    ByteReader reader(sorted_->file(), module_);
    // A buffered record goes first only if its key is smaller. On equal keys the earlier record
    // wins, which keeps the order of input.
    for (std::size_t count = 0; count < sorted_count_; ++count) {
      const std::string earlier = reader.read(parameters_.record_size);
      while (next != buffer_.end() && key_of(*next) < key_of(earlier)) writer.write(*next++);
      writer.write(earlier);
    }
  }
  while (next != buffer_.end()) writer.write(*next++);
  writer.flush();

  sorted_ = std::move(merged);
  sorted_count_ += buffer_.size();
  buffer_.clear();
}

}  // namespace qta::addon
