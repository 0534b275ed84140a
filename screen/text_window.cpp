/*
 * Keeps a window's contents in a buffer that may be larger than the part on the screen, and paints
 * the visible part on request. Writing changes cells and reports the affected screen area to the
 * stack as damage, then asks it to refresh; painting later reads the cells back one screen row at
 * a time. The cursor steers the view, so whatever moves it must bring it back into view. Cells lie
 * row after row, and the buffer is never smaller than the inner window.
 */
#include "screen/text_window.h"

#include <algorithm>

#include "screen/window_stack.h"

namespace qta {
namespace {

constexpr int sideways_step = 8;
constexpr int narrow_width = 6;

struct BorderCharacters {
  char top_left, top_right, bottom_left, bottom_right, across, down;
};

BorderCharacters characters_of(Border border) {
  if (border == Border::single_line) return {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
  if (border == Border::double_across) return {'\xD5', '\xB8', '\xD4', '\xBE', '\xCD', '\xB3'};
  return {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};
}

}  // namespace

WindowColours colours_of(const ColourTable& table, int group) {
  // Groups count from 1; a number outside the table takes the nearest group.
  const ColourGroup& words = table.at(std::clamp(group, 1, static_cast<int>(table.size())) - 1);
  const auto word = [&words](int number) { return static_cast<TextAttribute>(words.at(number)); };
  return {word(0), word(1), word(2), word(3), word(4), word(5)};
}

TextAttribute swapped(TextAttribute attribute) {
  // Exchanges the three-bit foreground and background and drops the intensity and blink bits: 0x1E
  // becomes 0x61.
  return static_cast<TextAttribute>((attribute & 0x07) << 4 | (attribute >> 4 & 0x07));
}

TextWindow::TextWindow(WindowStack& stack, int number, WindowSpec spec, WindowColours colours)
    : stack_(stack), number_(number), spec_(std::move(spec)), colours_(colours) {
  // The sizes are settled before the cells are allocated, and later clamps rely on the buffer
  // being at least as large as the view.
  spec_.buffer_rows = std::max(spec_.buffer_rows, inner_height());
  spec_.buffer_columns = std::max(spec_.buffer_columns, inner_width());
  spec_.left_margin = std::clamp(spec_.left_margin, 0, spec_.buffer_columns - 1);
  cells_.assign(static_cast<std::size_t>(spec_.buffer_rows) * spec_.buffer_columns, blank());
}

void TextWindow::at(int row, int column) {
  row_ = std::clamp(row, 0, spec_.buffer_rows - 1);
  column_ = std::clamp(column, 0, spec_.buffer_columns - 1);
  keep_cursor_in_view();
  stack_.refresh();
}

void TextWindow::write(std::string_view text, TextAttribute attribute) {
  for (char character : text) {
    if (spec_.obeys_controls && character == '\r') {
      column_ = spec_.left_margin;
    } else if (spec_.obeys_controls && character == '\n') {
      // A line feed alone keeps the column; only a carriage return goes back to the left margin.
      next_row();
    } else {
      // A row is left only for a further character, so that text which fills it exactly skips no row.
      if (column_ == spec_.buffer_columns) {
        column_ = spec_.left_margin;
        next_row();
      }
      row_cells(row_)[column_] = {character, attribute};
      mark_changed(row_, column_, column_);
      // After a full row column_ equals buffer_columns, one past the last cell. Code that turns it
      // into a position therefore limits it first.
      ++column_;
    }
  }
  keep_cursor_in_view();
  stack_.refresh();
}

void TextWindow::says(int row, int column, std::string_view text, TextAttribute attribute) {
  at(row, column);
  write(text, attribute);
}

// Writes without moving the cursor or the view, takes control characters as plain ones and clips
// at the buffer's edges. "ABCDE" at column -2 leaves "CDE" in columns 0 to 2.
void TextWindow::put(int row, int column, std::string_view text, TextAttribute attribute) {
  const int first = std::max(column, 0);
  const int last = std::min(column + static_cast<int>(text.size()), spec_.buffer_columns) - 1;
  if (row < 0 || row >= spec_.buffer_rows || first > last) return;
  Cell* cells = row_cells(row);
  for (int place = first; place <= last; ++place) cells[place] = {text[place - column], attribute};
  mark_changed(row, first, last);
  stack_.refresh();
}

void TextWindow::erase() {
  erase_from(0, 0);
  at(0, 0);
}

void TextWindow::erase_from(int row, int column) {
  row = std::clamp(row, 0, spec_.buffer_rows - 1);
  // Unlike the row, the column may equal the width, and then nothing in that row is erased.
  column = std::clamp(column, 0, spec_.buffer_columns);
  std::fill(row_cells(row) + column, cells_.data() + cells_.size(), blank());
  // Only the first row starts at `column`; the rows after it are marked from 0.
  for (; row < spec_.buffer_rows; ++row, column = 0) mark_changed(row, column, spec_.buffer_columns - 1);
  stack_.refresh();
}

void TextWindow::show_cursor(bool shown) {
  spec_.cursor = shown;
  stack_.refresh();
}

void TextWindow::recolour(const WindowColours& colours) {
  if (colours == colours_) return;
  colours_ = colours;
  for (Cell& cell : cells_) {
    // Text keeps nothing but its intensity from the old attribute, so cells written in other
    // colours take on the new text colour. Cells that hold the fill character count as background.
    const int text = (colours.text & ~intensity_bit) | (cell.attribute & intensity_bit);
    cell.attribute = cell.character == spec_.fill ? colours.normal : static_cast<TextAttribute>(text);
  }
  stack_.damage(*this);
  stack_.refresh();
}

void TextWindow::next_row() {
  if (row_ + 1 < spec_.buffer_rows) {
    ++row_;
  } else if (spec_.scrolls) {
    // The top row is dropped and a blank one added below, so the buffer keeps its size and row_
    // stays on the last row.
    cells_.erase(cells_.begin(), cells_.begin() + spec_.buffer_columns);
    cells_.insert(cells_.end(), spec_.buffer_columns, blank());
    stack_.damage(*this);
  } else {
    // Without scrolling, writing continues over the top row.
    row_ = 0;
  }
}

void TextWindow::keep_cursor_in_view() {
  const int column = std::min(column_, spec_.buffer_columns - 1);
  // Sideways the view jumps by 8 columns so that it does not shift with each character typed; a
  // narrow window moves by 1, since a jump could carry it past the cursor.
  const int step = inner_width() > narrow_width ? sideways_step : 1;
  int first_column = first_column_;
  while (column < first_column) first_column -= step;
  while (column >= first_column + inner_width()) first_column += step;
  // With an inner width of 20 and a buffer of 30, column 29 steps the view to 16, and the clamp
  // brings it back to 10. The limit at `column` matters at width 7, where one step of 8 can
  // overshoot the cursor.
  first_column = std::clamp(first_column, 0, std::min(column, spec_.buffer_columns - inner_width()));
  // Vertically the view moves no further than needed: with 5 rows visible from 0, row 7 makes 3
  // the first.
  const int first_row = std::clamp(first_row_, row_ - inner_height() + 1, row_);

  if (first_row == first_row_ && first_column == first_column_) return;
  first_row_ = first_row;
  first_column_ = first_column;
  // When the view moves, the whole window has to be repainted, not just the cells written.
  stack_.damage(*this);
}

void TextWindow::mark_changed(int row, int first_column, int last_column) {
  // Changes outside the view stay in the buffer and cause no damage; they are painted once the
  // view reaches them.
  if (!spec_.shown || row < first_row_ || row >= first_row_ + inner_height()) return;
  const int screen_row = spec_.top + inset() + row - first_row_;
  const int left = spec_.left + inset();
  stack_.damage(screen_row, left + std::max(first_column - first_column_, 0), screen_row,
                left + std::min(last_column - first_column_, inner_width() - 1));
}

void TextWindow::paint(int screen_row, ScreenRow& cells) const {
  if (screen_row < spec_.top || screen_row > spec_.bottom) return;
  if (spec_.border != Border::none) {
    if (screen_row == spec_.top || screen_row == spec_.bottom) {
      paint_border_line(screen_row == spec_.top, cells);
      return;
    }
    cells[spec_.left] = cells[spec_.right] = {characters_of(spec_.border).down, colours_.border};
  }
  // Turns the screen row back into a buffer row, the reverse of the sum in mark_changed; the two
  // must stay in step.
  const std::size_t row = first_row_ + screen_row - spec_.top - inset();
  std::copy_n(&cells_[row * spec_.buffer_columns + first_column_], inner_width(),
              &cells[spec_.left + inset()]);
}

void TextWindow::paint_border_line(bool top, ScreenRow& cells) const {
  const BorderCharacters border = characters_of(spec_.border);
  cells[spec_.left] = {top ? border.top_left : border.bottom_left, colours_.border};
  std::fill_n(&cells[spec_.left + 1], inner_width(), Cell{border.across, colours_.border});
  cells[spec_.right] = {top ? border.top_right : border.bottom_right, colours_.border};
  if (!top) return;

  const std::string_view title = std::string_view(spec_.title).substr(0, inner_width());
  // An odd remainder goes to the right: a title of 15 in a width of 20 has 2 border characters
  // before it and 3 after.
  std::size_t column = spec_.left + 1 + (inner_width() - title.size()) / 2;
  for (char character : title) cells[column++] = {character, colours_.title};
}

Cursor TextWindow::screen_cursor() const {
  // The limit keeps the cursor on the last visible column while column_ stands one past a full
  // row.
  return {spec_.top + inset() + row_ - first_row_,
          spec_.left + inset() + std::min(column_ - first_column_, inner_width() - 1),
          CursorShape::underline};
}

}  // namespace qta
