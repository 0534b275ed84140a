/*
 * Shows the files that match a pattern as a grid in a window and hands back the entry the user
 * picks. pick_file checks the request, finds the files and turns each into a line made of the
 * wildcard part of its name and, if wanted, a description read from inside the file. An EntryGrid
 * then lays the lines out in pages and tracks the current one, while let_user_choose passes it the
 * keys until Enter or Esc. The grid divides by its column and entry counts, so it needs at least
 * one entry and room for one column.
 */
#include "driver/file_picker.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "support/text.h"

namespace qta::driver {
namespace {

constexpr int lookup_colour_group = 2;
constexpr int borders = 2;
constexpr int entry_margins = 2;
constexpr std::size_t longest_pattern = 79;
constexpr std::string_view description_separator = " - ";

int length_of(std::string_view text) { return static_cast<int>(text.size()); }

// Compares place by place: a question mark keeps one character, and a star keeps the rest of the
// part and ends the walk. "GL*" over "GLJAN" keeps "JAN"; a pattern without wildcards keeps
// nothing.
std::string under_wildcards(std::string_view pattern, std::string_view part) {
  std::string kept;
  for (std::size_t place = 0; place < std::min(pattern.size(), part.size()); ++place) {
    if (pattern[place] == '*') return kept.append(part.substr(place));
    if (pattern[place] == '?') kept += part[place];
  }
  return kept;
}

std::string_view before_dot(std::string_view name) { return name.substr(0, name.find('.')); }

// A name without a dot gives an empty extension: for "README" the start would be 7, which min
// brings back to 6, the end of the name.
std::string_view after_dot(std::string_view name) {
  return name.substr(std::min(before_dot(name).size() + 1, name.size()));
}

// The title needs room between the borders, which also keeps the width from falling below 2. The
// offset counts from 1 and matters only when a description is wanted.
bool is_acceptable(const FilePickRequest& request) {
  return request.pattern.size() <= longest_pattern && request.row >= 0 && request.column >= 0 &&
         request.height > borders && request.height <= screen_rows - request.row &&
         request.width <= screen_columns - request.column &&
         length_of(request.title) + borders <= request.width && request.description_length >= 0 &&
         (request.description_length == 0 || request.description_offset >= 1);
}

std::string description_of(FileSystem& files, const std::string& path, const FilePickRequest& request) {
  std::string description(request.description_length, ' ');
  if (auto file = files.open(path, {})) {
    // A file that is too short to fill the whole description is treated like one that cannot be
    // opened and gets the fixed text.
    const auto count = (*file)->read_at(request.description_offset - 1, description);
    if (count && *count == description.size()) return description;
  }
  return "PRINT TO DISK IN PROGESS.";
}

// Pages of entries that run from left to right and then down.
class EntryGrid {
 public:
  // The space left over is shared among the gaps between the columns and at both sides. With a
  // width of 80 and entries of 14, 78 / 14 gives 5 columns, and the 8 left over give 8 / 6 = 1 for
  // each gap.
  EntryGrid(std::vector<std::string> entries, int entry_width, const FilePickRequest& request)
      : entries_(std::move(entries)),
        entry_width_(entry_width),
        columns_((request.width - borders) / entry_width),
        gap_((request.width - borders - columns_ * entry_width) / (columns_ + 1)),
        page_size_(columns_ * (request.height - borders)) {}

  // Only as large as the first page needs.
  WindowSpec window_for(const FilePickRequest& request) const {
    const int rows = (count_on_page() + columns_ - 1) / columns_;
    int width = request.width;
    // With less than one full row the window shrinks to its entries, but not below its title.
    // Three entries of 14 with a gap of 1 use 44, so the width is 44 + 2 + 2 = 48.
    if (count_on_page() < columns_) {
      width = std::max(used_width() + 2 * gap_, length_of(request.title)) + borders;
    }
    return {.top = request.row,
            .left = request.column,
            .bottom = request.row + rows + borders - 1,
            .right = request.column + width - 1,
            .title = request.title,
            .colour_group = lookup_colour_group};
  }

  void draw(TextWindow& window) const {
    const int margin = (window.inner_width() - used_width()) / 2;
    const TextAttribute normal = window.colours().normal;
    // Goes on past the last entry with blanks, so that a short page wipes out what the page before
    // it left there.
    for (int place = 0; place < columns_ * window.inner_height(); ++place) {
      const std::string entry = place < count_on_page() ? entries_[page_start_ + place] : "";
      window.put(place / columns_, margin + place % columns_ * (entry_width_ + gap_),
                 ' ' + padded(entry, entry_width_ - entry_margins) + ' ',
                 place == current_ ? swapped(normal) : normal);
    }
  }

  // Left and right run through the page in reading order and wrap at its ends. Adding count before
  // taking 1 off keeps the remainder from going negative at entry 0.
  void move(Key pressed) {
    const int count = count_on_page();
    switch (pressed) {
      case key::left:
      case key::shift_tab: current_ = (current_ + count - 1) % count; break;
      case key::right:
      case key::tab:
      case ' ': current_ = (current_ + 1) % count; break;
      case key::up: current_ = current_ >= columns_ ? current_ - columns_ : bottom_of_column(); break;
      case key::down:
        current_ = current_ + columns_ < count ? current_ + columns_ : top_of_next_column();
        break;
      case key::home: current_ = 0; break;
      case key::end: current_ = count - 1; break;
      case key::page_up: turn_to(page_start_ - page_size_); break;
      case key::page_down: turn_to(page_start_ + page_size_); break;
      case key::ctrl_page_up: turn_to(0); break;
      // Rounds down to the start of the last page: 23 entries in pages of 10 give 22 / 10 * 10 =
      // 20.
      case key::ctrl_page_down: turn_to((total() - 1) / page_size_ * page_size_); break;
      default: break;
    }
  }

  const std::string& current_entry() const { return entries_[page_start_ + current_]; }

 private:
  int total() const { return static_cast<int>(entries_.size()); }
  int count_on_page() const { return std::min(page_size_, total() - page_start_); }
  // Uses the total and not the count on this page, so the margin stays the same when the last page
  // is short.
  int used_width() const { return std::min(columns_, total()) * (entry_width_ + gap_) - gap_; }
  // With 12 entries in 5 columns, up from entry 3 adds (11 - 3) / 5 * 5 = 5 and lands on 8, the
  // lowest entry of the same column.
  int bottom_of_column() const { return current_ + (count_on_page() - 1 - current_) / columns_ * columns_; }
  // In that same grid, down from entry 8 leads to 3 + 1 = 4, and from the last column back to 0.
  // The smaller of columns and entries is the divisor, so a page with a single short row wraps at
  // its last entry.
  int top_of_next_column() const { return (current_ % columns_ + 1) % std::min(columns_, count_on_page()); }

  // A page outside the list is ignored, and then the current entry stays where it is.
  void turn_to(int page_start) {
    if (page_start < 0 || page_start >= total()) return;
    page_start_ = page_start;
    current_ = 0;
  }

  std::vector<std::string> entries_;
  int entry_width_;
  int columns_;
  int gap_;
  int page_size_;
  int page_start_ = 0;
  int current_ = 0;  // on the page
};

int let_user_choose(Screen& screen, EntryGrid& grid, const WindowSpec& spec, std::span<char> chosen) {
  const ScopedWindow window(screen.windows(), spec);
  if (!window) return file_pick::no_room;
  for (;;) {
    grid.draw(*window);
    const Key pressed = screen.wait_key();
    if (pressed == key::escape) return file_pick::escape;
    if (pressed == key::enter) break;
    grid.move(pressed);
  }
  // The caller gets the whole line as shown, description included, filled up with blanks. It is
  // refused if it does not fit, and chosen is written only on success.
  if (grid.current_entry().size() > chosen.size()) return file_pick::name_too_long;
  padded(grid.current_entry(), chosen.size()).copy(chosen.data(), chosen.size());
  return file_pick::chosen;
}

}  // namespace

// The dot appears only between two parts that both kept something: "*.*" gives "JAN.RPT" for that
// name, and "*.RPT" gives just "JAN".
std::string wildcard_part(std::string_view pattern, std::string_view name) {
  const std::string stem = under_wildcards(before_dot(pattern), before_dot(name));
  const std::string extension = under_wildcards(after_dot(pattern), after_dot(name));
  return stem + (stem.empty() || extension.empty() ? "" : ".") + extension;
}

int pick_file(FileSystem& files, Screen& screen, const FilePickRequest& request, std::span<char> chosen) {
  if (!is_acceptable(request)) return file_pick::bad_arguments;
  const auto found = files.find(request.pattern);
  if (!found) return file_pick::no_files;

  const std::string pattern = trimmed(request.pattern);
  // Keeps the last separator, so that a found name can be put straight behind it. When there is
  // none, find_last_of gives npos, adding 1 makes 0, and the directory is empty.
  const std::string directory = pattern.substr(0, pattern.find_last_of("\\/:") + 1);
  const std::string name_pattern = pattern.substr(directory.size());
  const bool described = request.description_length > 0;
  // A full name of eight and three letters stands in for the longest match. Under "GL*.RPT" it
  // leaves "LENAME", so the width is 6 + 2 = 8.
  int entry_width = length_of(wildcard_part(name_pattern, "FILENAME.EXT")) + entry_margins;
  if (described) {
    // The cap keeps a huge length from overflowing the sum. A description as wide as the screen
    // fails the next check anyway.
    entry_width += length_of(description_separator) + std::min(request.description_length, screen_columns);
  }
  // Guarantees the grid at least one column, and comes before the descriptions are read so that an
  // oversized length is not allocated.
  if (entry_width > request.width - borders) return file_pick::no_room;

  std::vector<std::string> entries;
  for (const DirectoryEntry& file : *found) {
    std::string entry = wildcard_part(name_pattern, file.name);
    if (described)
      entry.append(description_separator) += description_of(files, directory + file.name, request);
    entries.push_back(std::move(entry));
  }
  EntryGrid grid(std::move(entries), entry_width, request);
  return let_user_choose(screen, grid, grid.window_for(request), chosen);
}

}  // namespace qta::driver
