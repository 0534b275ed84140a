#include "platform/host/kept_pages.h"

#include <cstring>

namespace qta::host {

std::string& KeptPages::keep(std::uint64_t start, std::string bytes) {
  // The pages that a posting comes back to are few; a file read all over keeps only a few of them.
  if (pages_.size() >= most_pages) pages_.erase(pages_.begin());
  return pages_.insert_or_assign(start, std::move(bytes)).first->second;
}

void KeptPages::wrote(std::uint64_t offset, std::string_view bytes) {
  if (!size_) {
    pages_.clear();
    return;
  }
  const std::uint64_t end = offset + bytes.size();
  const std::uint64_t old_size = *size_;
  const std::uint64_t new_size = std::max(old_size, end);
  // A page holds the file up to its end: the page where the file ended grows with it, the gap between the
  // old end and the bytes reading as zeros, as it does in the file.
  const std::uint64_t from = std::min(offset, old_size);
  const auto update = [&](std::uint64_t start, std::string& page) {
    const std::uint64_t page_end = std::min<std::uint64_t>(start + page_size, new_size);
    if (page_end - start > page.size()) page.resize(static_cast<std::size_t>(page_end - start), '\0');
    const std::uint64_t copy_from = std::max(offset, start);
    const std::uint64_t copy_to = std::min(end, page_end);
    if (copy_from < copy_to)
      std::memcpy(page.data() + (copy_from - start), bytes.data() + (copy_from - offset),
                  copy_to - copy_from);
  };
  // By the pages that the bytes fall into where they are fewer than those kept, as for any write of a
  // posting.
  const std::uint64_t first = from / page_size * page_size;
  if ((end - first) / page_size < pages_.size()) {
    for (std::uint64_t start = first; start < end; start += page_size)
      if (std::string* page = kept(start)) update(start, *page);
  } else {
    for (auto& [start, page] : pages_)
      if (start + page_size > from && start < end) update(start, page);
  }
  size_ = new_size;
}

}  // namespace qta::host
