#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/dos_error.h"

namespace qta::host {

// The pages of a file that its handle has to itself, as the file holds them, and its length. Nobody else
// can write the file while the handle has it alone, and the handle's own writes keep the pages as the file
// has them, so reading them costs no call of the host. A new stretch of having the file alone begins with
// nothing kept.
class KeptPages {
 public:
  static constexpr std::size_t page_size = 4096;
  // Longer reads go to the file: they are the reading of a whole file, which keeping would not speed up.
  static constexpr std::size_t longest_kept_read = 4 * page_size;

  // Whether the pages may serve the handle now, in the stretch of sole use given by its mark (0 where it
  // has the file with others): what was kept for another stretch is forgotten.
  bool serve(std::uint64_t stretch) {
    if (stretch != stretch_) {
      forget();
      stretch_ = stretch;
    }
    return stretch_ != 0;
  }
  void forget() {
    pages_.clear();
    size_.reset();
  }

  // The file's length, measured once in a stretch.
  template <class Measure>
  DosResult<std::uint64_t> size(Measure measure) {
    if (!size_) {
      const DosResult<std::uint64_t> measured = measure();
      if (!measured) return measured;
      size_ = *measured;
    }
    return *size_;
  }

  // Reads what is not kept a page at a time, by read_file(offset, buffer), and keeps it.
  template <class Measure, class Read>
  DosResult<std::size_t> read(std::uint64_t offset, std::span<char> buffer, Measure measure, Read read_file) {
    const DosResult<std::uint64_t> length = size(measure);
    if (!length) return length.error();
    if (offset >= *length) return std::size_t{0};
    const std::uint64_t end = std::min<std::uint64_t>(*length, offset + buffer.size());
    for (std::uint64_t at = offset; at < end;) {
      const std::uint64_t start = at / page_size * page_size;
      std::string* page = kept(start);
      if (page == nullptr) {
        std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(page_size, *length - start)),
                          '\0');
        const DosResult<std::size_t> count = read_file(start, std::span<char>(bytes));
        if (!count) return count.error();
        // Shorter than its length says: the file is not as it was measured, so nothing kept is trusted.
        if (*count != bytes.size()) {
          forget();
          return read_file(offset, buffer);
        }
        page = &keep(start, std::move(bytes));
      }
      const std::uint64_t to = std::min<std::uint64_t>(end, start + page->size());
      if (to <= at) {
        forget();
        return read_file(offset, buffer);
      }
      std::copy_n(page->data() + (at - start), to - at, buffer.data() + (at - offset));
      at = to;
    }
    return static_cast<std::size_t>(end - offset);
  }

  // After the handle has written the bytes to the file.
  void wrote(std::uint64_t offset, std::string_view bytes);

 private:
  static constexpr std::size_t most_pages = 64;

  std::string* kept(std::uint64_t start) {
    const auto found = pages_.find(start);
    return found == pages_.end() ? nullptr : &found->second;
  }
  std::string& keep(std::uint64_t start, std::string bytes);

  std::uint64_t stretch_ = 0;
  std::optional<std::uint64_t> size_;
  // By the offset where each begins; each holds the file's bytes from there to the next page or the end.
  std::unordered_map<std::uint64_t, std::string> pages_;
};

}  // namespace qta::host
