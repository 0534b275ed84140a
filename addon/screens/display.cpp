/*
 * Draws text, fills and boxes on the console in the attributes that the display can show. fillwin
 * and putsat pass each attribute through monoattr, and drawbox draws by putsat, so set_type
 * affects only what is drawn after it. invert works on cells already on the screen and maps
 * nothing.
 */
#include "addon/screens/display.h"

#include <algorithm>

namespace qta::addon {
namespace {

constexpr int foreground_bits = 0x07;
constexpr int background_bits = 0x70;
constexpr int blink_and_intensity = 0x88;

}  // namespace

// The index is three times the row's third plus the column's third. For rows 2 to 5 and columns 10
// to 20, row 5 and column 10 give 2 * 3 + 0 = 6, the bottom left corner.
char box_glyph(const Window& window, BoxStyle style, int row, int column) {
  // Three rows of three: the top, middle and bottom of the box.
  static constexpr char single_line[] = "\xDA\xC4\xBF\xB3\0\xB3\xC0\xC4\xD9";
  static constexpr char double_line[] = "\xC9\xCD\xBB\xBA\0\xBA\xC8\xCD\xBC";
  const auto third = [](int place, int first, int last) { return place == first ? 0 : place < last ? 1 : 2; };
  const int glyph = third(row, window.top, window.bottom) * 3 + third(column, window.left, window.right);
  return style == BoxStyle::single_line ? single_line[glyph] : double_line[glyph];
}

TextAttribute Display::monoattr(TextAttribute attribute) const {
  const bool mono = type_ == DisplayType::detect ? console_.monochrome() : type_ == DisplayType::monochrome;
  if (!mono) return attribute;
  // White on any background, or anything on black, becomes 0x07, and the rest 0x70. So 0x17 turns
  // into 0x07, 0x1F into 0x0F, and 0x71 into 0x70.
  const bool normal = (attribute & foreground_bits) == foreground_bits || (attribute & background_bits) == 0;
  return (attribute & blink_and_intensity) | (normal ? foreground_bits : background_bits);
}

// Clamping keeps the cursor on the screen even when it should stand behind a field that ends at
// the right edge.
void Display::gotoxy(int row, int column) {
  console_.set_cursor({std::clamp(row, 0, whole_screen.bottom), std::clamp(column, 0, whole_screen.right),
                       console_.cursor().shape});
}

void Display::cursorshape(CursorShape shape) {
  Cursor cursor = console_.cursor();
  cursor.shape = shape;
  console_.set_cursor(cursor);
}

void Display::fillwin(const Window& window, TextAttribute attribute) {
  console_.fill(window.top, window.left, window.bottom, window.right, {' ', monoattr(attribute)});
}

void Display::putsat(int row, int column, TextAttribute attribute, std::string_view text) {
  console_.write(row, column, text, monoattr(attribute));
}

void Display::invert(int row, int column, int count) {
  if (row >= screen_rows) return;
  for (int place = column; place < std::min(column + count, screen_columns); ++place) {
    Cell cell = console_.image()[row][place];
    // For example, 0x17 becomes 0x71, and 0x71 becomes 0x17 again.
    const int swapped = (cell.attribute & foreground_bits) << 4 | (cell.attribute & background_bits) >> 4;
    cell.attribute = (cell.attribute & blink_and_intensity) | swapped;
    console_.put(row, place, {&cell, 1});
  }
}

void Display::drawbox(const Window& window, BoxStyle style, TextAttribute attribute) {
  for (int row = window.top; row <= window.bottom; ++row) {
    for (int column = window.left; column <= window.right; ++column) {
      // Places inside the box give 0 and are skipped, so a frame can be redrawn around existing
      // text.
      if (const char glyph = box_glyph(window, style, row, column))
        putsat(row, column, attribute, {&glyph, 1});
    }
  }
}

void Display::waitkey() {
  kbflush();
  readkey();
}

}  // namespace qta::addon
