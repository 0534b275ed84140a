/*
 * Holds the screen as an array of cells: writes are clipped to its edges, a row can be read back
 * as text, and waiting for a key throws HangUp.
 */
#include "platform/memory_console.h"

#include <algorithm>

#include "platform/code_page.h"
#include "platform/endings.h"

namespace qta {

// Five cells at column -2 store the last three and return {0, 3}. A row off the screen, or no
// overlap, stores nothing and returns an empty range.
MemoryConsole::ColumnRange MemoryConsole::place(int row, int column, std::span<const Cell> cells) {
  if (row < 0 || row >= screen_rows) return {};
  const auto first = std::max<std::ptrdiff_t>(column, 0);
  const auto end = std::min<std::ptrdiff_t>(column + std::ssize(cells), screen_columns);
  if (first >= end) return {};
  std::copy_n(cells.data() + (first - column), end - first, image_[row].data() + first);
  return {static_cast<int>(first), static_cast<int>(end)};
}

Key MemoryConsole::wait_key() { throw HangUp{}; }

std::string MemoryConsole::visible_row(int row) const {
  std::string text;
  for (Cell cell : image_.at(row)) append_glyph(text, is_invisible(cell.attribute) ? ' ' : cell.character);
  return text;
}

}  // namespace qta
