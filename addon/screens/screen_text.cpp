/*
 * Packs a rectangle of screen cells into a string and paints it back, with marks for colour
 * changes and repeated characters. SavedArea joins the two: its constructor encodes the window and
 * clears it, and its destructor draws the string again.
 */
#include "addon/screens/screen_text.h"

#include <optional>

namespace qta::addon {
namespace {

constexpr char attribute_mark = '\xFF';
constexpr char run_mark = '\xFE';
constexpr char literal_mark = '\xFD';
constexpr int shortest_run = 4;

bool is_mark(char byte) { return byte == attribute_mark || byte == run_mark || byte == literal_mark; }

}  // namespace

std::string encode_screen_text(const ScreenImage& image, const Window& window) {
  std::string text;
  // Empty at first, so that the text begins with an attribute mark whatever the first cell's
  // colour is.
  std::optional<TextAttribute> attribute;
  for (int row = window.top; row <= window.bottom; ++row) {
    for (int column = window.left; column <= window.right;) {
      const Cell cell = image[row][column];
      if (cell.attribute != attribute) text += {attribute_mark, static_cast<char>(cell.attribute)};
      attribute = cell.attribute;

      int run = 1;
      while (column + run <= window.right && image[row][column + run] == cell) ++run;
      // A run takes three bytes, so it pays from four cells on: aaaaa becomes FEh 5 a. Runs end
      // with their row.
      if (run >= shortest_run) {
        text += {run_mark, static_cast<char>(run)};
      } else {
        run = 1;
        if (is_mark(cell.character)) text += literal_mark;
      }
      text += cell.character;
      column += run;
    }
  }
  return text;
}

void draw_screen_text(Display& display, const Window& window, std::string_view text) {
  display.clearwin(window);
  TextAttribute attribute = colour::cleared;
  const int cells = window.width() * window.height();
  for (int cell = 0; !text.empty() && cell < cells;) {
    const char first = text.front();
    const std::size_t length = first == run_mark ? 3 : is_mark(first) ? 2 : 1;
    // A mark whose bytes are cut off ends the drawing and leaves the remaining cells cleared.
    if (text.size() < length) return;
    if (first == attribute_mark) {
      attribute = static_cast<TextAttribute>(text[1]);
    } else {
      const int count = first == run_mark ? static_cast<unsigned char>(text[1]) : 1;
      for (int copy = 0; copy < count && cell < cells; ++copy, ++cell) {
        // The character is the last byte in all three forms. In a window 20 wide, cell 45 lands in
        // the third row, sixth column.
        display.putsat(window.top + cell / window.width(), window.left + cell % window.width(), attribute,
                       text.substr(length - 1, 1));
      }
    }
    text.remove_prefix(length);
  }
}

SavedArea::SavedArea(Display& display, const Window& window)
    : display_(display),
      window_(window),
      cursor_(display.console().cursor()),
      text_(encode_screen_text(display.console().image(), window)) {
  display.clearwin(window);
}

SavedArea::~SavedArea() {
  draw_screen_text(display_, window_, text_);
  // Comes last, so that drawing the text cannot leave the cursor elsewhere.
  display_.console().set_cursor(cursor_);
}

}  // namespace qta::addon
