#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

// Messages and help texts: a text file and an index of three-character codes. See docs/file-formats.md.

namespace qta {

struct TextIndexEntry {
  std::string code;
  std::uint64_t offset = 0;

  bool operator==(const TextIndexEntry&) const = default;
};

// The entries behind the header, as many as it counts. A damaged index gives those before the damage.
std::vector<TextIndexEntry> parse_text_index(std::string_view index);

// A text file, which is kept open, and its index, which is read once.
class CodedTexts {
 public:
  static constexpr int text_missing = -1;
  static constexpr int index_missing = -2;
  static constexpr int index_not_closed = -3;

  // Closes the pair that was open. 0, or one of the above with nothing open.
  int open(FileSystem& files, std::string_view text_path, std::string_view index_path);
  bool is_open() const { return text_ != nullptr; }

  // The text without its end mark: nothing for an unknown code, empty where it cannot be read.
  std::optional<std::string> find(std::string_view code) const;

 private:
  FileHandle text_;
  std::vector<TextIndexEntry> index_;
};

}  // namespace qta
