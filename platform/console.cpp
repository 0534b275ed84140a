/*
 * Builds the drawing helpers on the virtual put and set_cursor, so a concrete console supplies
 * only those. Rows go out one at a time, and write leaves clipping to put.
 */
#include "platform/console.h"

#include <algorithm>
#include <vector>

namespace qta {

void Console::write(int row, int column, std::string_view text, TextAttribute attribute) {
  std::vector<Cell> cells;
  cells.reserve(text.size());
  for (char character : text) cells.push_back({character, attribute});
  put(row, column, cells);
}

void Console::fill(int top, int left, int bottom, int right, Cell cell) {
  left = std::max(left, 0);
  right = std::min(right, screen_columns - 1);
  // A rectangle wholly off the side ends here; otherwise the width below would not be positive.
  // Clipping also keeps it within one ScreenRow.
  if (left > right) return;
  ScreenRow cells;
  cells.fill(cell);
  for (int row = std::max(top, 0); row <= std::min(bottom, screen_rows - 1); ++row) {
    put(row, left, std::span(cells).first(right - left + 1));
  }
}

void Console::show(const ScreenImage& image) {
  for (int row = 0; row < screen_rows; ++row) put(row, 0, image[row]);
}

void Console::clear() {
  fill(0, 0, screen_rows - 1, screen_columns - 1, Cell{});
  set_cursor(Cursor{});
}

}  // namespace qta
