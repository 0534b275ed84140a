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

// The disk takes each megabyte or so while the next is made, so that the sync at the end does not wait for
// them all.
void BlockWriter::flush() {
  constexpr std::uint64_t writing_back_step = 1024 * 1024;
  if (pending_.empty()) return;
  write_or_fail(file_, start_, pending_);
  const std::uint64_t end = start_ + pending_.size();
  unstarted_ = unstarted_.empty() ? Range{start_, end}
                                  : Range{std::min(unstarted_.first, start_), std::max(unstarted_.end, end)};
  unstarted_bytes_ += pending_.size();
  if (unstarted_bytes_ >= writing_back_step) {
    file_.start_writing_back(unstarted_.first, unstarted_.end - unstarted_.first);
    unstarted_ = {};
    unstarted_bytes_ = 0;
  }
  start_ = end;
  pending_.clear();
}

BlockReader::BlockReader(File& file, std::uint64_t start, std::uint64_t end, std::size_t block_size)
    : file_(file), next_(start), end_(end), block_size_(block_size) {}

// The block's room is kept and only grows, so that refilling it costs no more than the read.
std::string_view BlockReader::read(std::size_t size) {
  if (size > end_ - next_) throw BulkFailure{KE_READ};
  if (filled_ - used_ < size) {
    const std::size_t held = filled_ - used_;
    std::copy_n(block_.data() + used_, held, block_.data());
    used_ = 0;
    const std::uint64_t from = next_ + held;
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(std::max(block_size_, size - held), end_ - from));
    if (block_.size() < held + wanted) block_.resize(held + wanted);
    const auto count = file_.read_at(from, std::span(block_).subspan(held, wanted));
    if (!count) throw BulkFailure{KE_READ, count.error()};
    if (*count != wanted) throw BulkFailure{KE_READ};
    filled_ = held + wanted;
  }
  const std::string_view bytes = std::string_view(block_).substr(used_, size);
  used_ += size;
  next_ += size;
  return bytes;
}

}  // namespace qta::keyed
