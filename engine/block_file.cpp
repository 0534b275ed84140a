#include "engine/block_file.h"

#include <algorithm>

namespace qta::keyed {

void write_or_fail(File& file, std::uint64_t offset, std::string_view bytes) {
  if (const DosError error = file.write_at(offset, bytes); failed(error)) throw BulkFailure{KE_WRITE, error};
}

void BlockWriter::write_at(std::uint64_t offset, std::string_view bytes) {
  if (offset != start_ + pending_.size()) {
    flush();
    start_ = offset;
  }
  pending_ += bytes;
  if (pending_.size() >= block_size_) flush();
}

void BlockWriter::flush() {
  if (pending_.empty()) return;
  write_or_fail(file_, start_, pending_);
  start_ += pending_.size();
  pending_.clear();
}

BlockReader::BlockReader(File& file, std::uint64_t start, std::uint64_t end, std::size_t block_size)
    : file_(file), next_(start), end_(end), block_size_(block_size) {}

std::string_view BlockReader::read(std::size_t size) {
  if (size > end_ - next_) throw BulkFailure{KE_READ};
  if (block_.size() - used_ < size) {
    block_.erase(0, used_);
    used_ = 0;
    const std::size_t held = block_.size();
    const std::uint64_t from = next_ + held;
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(std::max(block_size_, size - held), end_ - from));
    block_.resize(held + wanted);
    const auto count = file_.read_at(from, std::span(block_).subspan(held));
    if (!count) throw BulkFailure{KE_READ, count.error()};
    if (*count != wanted) throw BulkFailure{KE_READ};
  }
  const std::string_view bytes = std::string_view(block_).substr(used_, size);
  used_ += size;
  next_ += size;
  return bytes;
}

}  // namespace qta::keyed
