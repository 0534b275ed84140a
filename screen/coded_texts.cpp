/*
 * Looks up texts by a short code. open reads the whole index into memory and keeps the text file
 * open; find then searches the index and reads the text at the entry's offset. A failed open
 * leaves the index empty, so find returns nothing and does not touch the text file.
 */
#include "screen/coded_texts.h"

#include <algorithm>

#include "screen/markup_reader.h"
#include "support/text.h"

namespace qta {
namespace {

constexpr std::size_t code_length = 3;
// Far beyond any real file; they bound what a damaged one can cost.
constexpr std::size_t longest_index = 256 * 1024;
constexpr std::size_t longest_text = 32 * 1024;
constexpr std::uint64_t highest_offset = 0xFFFFFFFF;

std::string code_from(std::string_view key) {
  // Index and search go through the same cut, so they compare equal: "ABCDE" becomes "ABC", and
  // "12" before a carriage return stays "12".
  return trimmed_right(key.substr(0, std::min(code_length, key.find('\r'))));
}

std::optional<TextIndexEntry> read_entry(MarkupReader& reader) {
  // The length is given because the literal would otherwise end at its zero byte.
  TextIndexEntry entry{code_from(reader.take_until(std::string_view("\n\0", 2)))};
  reader.take_until("0123456789");
  if (reader.at_end()) return std::nullopt;
  while (is_digit(reader.peek()))
    entry.offset = std::min(entry.offset * 10 + reader.number(1), highest_offset);
  while (!reader.at_end() && static_cast<unsigned char>(reader.peek()) < ' ') reader.next();
  return entry;
}

std::string read_up_to(File& file, std::uint64_t offset, std::size_t limit) {
  std::string bytes(limit, '\0');
  // A failed read gives an empty string, just as reading at the end of the file does.
  const DosResult<std::size_t> count = file.read_at(offset, bytes);
  bytes.resize(count ? *count : 0);
  return bytes;
}

}  // namespace

std::vector<TextIndexEntry> parse_text_index(std::string_view index) {
  MarkupReader reader(index);
  const std::optional<TextIndexEntry> header = read_entry(reader);
  std::vector<TextIndexEntry> entries;
  // The header's number is the count of entries and not an offset. An index that ends early stops
  // the loop: a count of 5 with 3 entries gives 3.
  while (header && entries.size() < header->offset) {
    std::optional<TextIndexEntry> entry = read_entry(reader);
    if (!entry) break;
    entries.push_back(std::move(*entry));
  }
  return entries;
}

int CodedTexts::open(FileSystem& files, std::string_view text_path, std::string_view index_path) {
  text_.reset();
  index_.clear();
  DosResult<FileHandle> text = files.open(text_path, OpenMode{});
  if (!text) return text_missing;
  DosResult<FileHandle> index = files.open(index_path, OpenMode{});
  if (!index) return index_missing;

  const std::string entries = read_up_to(**index, 0, longest_index);
  if (failed((*index)->close())) return index_not_closed;
  index_ = parse_text_index(entries);
  text_ = std::move(*text);
  return 0;
}

std::optional<std::string> CodedTexts::find(std::string_view code) const {
  const std::string wanted = code_from(code);
  // With duplicate codes the first entry wins.
  for (const TextIndexEntry& entry : index_) {
    if (entry.code != wanted) continue;
    const std::string text = read_up_to(*text_, entry.offset, longest_text);
    // Without an end mark the text runs to the end of what was read, at most 32 KB.
    return text.substr(0, text.find_first_of("@\x1A"));
  }
  return std::nullopt;
}

}  // namespace qta
