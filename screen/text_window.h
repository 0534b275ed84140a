#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "records/driver_anchor.h"

namespace qta {

class WindowStack;

enum class Border { none, double_line, single_line, double_across };

inline constexpr TextAttribute intensity_bit = 0x08;

// The six words of a colour group by name.
struct WindowColours {
  TextAttribute border, normal, text, field, highlight, title;

  bool operator==(const WindowColours&) const = default;
};

// `group` counts from 1; a number outside the table gives the nearest group.
WindowColours colours_of(const ColourTable& table, int group);
// Foreground and background change places.
TextAttribute swapped(TextAttribute attribute);

struct WindowSpec {
  static constexpr int group_by_window_number = -1;

  // On the screen, from 0, border included.
  int top = 0;
  int left = 0;
  int bottom = screen_rows - 1;
  int right = screen_columns - 1;
  std::string title;
  Border border = Border::double_line;
  int colour_group = 1;
  // Whether the console's cursor follows the window's while the window is the current one.
  bool cursor = false;
  bool shown = true;
  // Never less than the inner size. A larger buffer moves under the window to keep the cursor in view.
  int buffer_rows = 0;
  int buffer_columns = 0;
  char fill = ' ';
  bool obeys_controls = false;  // carriage return and line feed act instead of being drawn
  bool scrolls = false;         // writing past the last row scrolls instead of going on at the top
  int left_margin = 0;
  std::optional<WindowColours> own_colours;  // in place of the colour group
};

// A window of a WindowStack. Rows and columns count from 0 inside the border. What is written shows at
// once, unless the stack's updates are off or another window covers it.
class TextWindow {
 public:
  TextWindow(WindowStack& stack, int number, WindowSpec spec, WindowColours colours);

  int number() const { return number_; }
  const WindowSpec& spec() const { return spec_; }
  const WindowColours& colours() const { return colours_; }
  int inner_height() const { return spec_.bottom - spec_.top + 1 - 2 * inset(); }
  int inner_width() const { return spec_.right - spec_.left + 1 - 2 * inset(); }

  int first_row_in_view() const { return first_row_; }

  int row() const { return row_; }
  // One beyond the last column while a row has just been filled.
  int column() const { return column_; }
  // Moves the cursor; a place outside the buffer gives the nearest one inside.
  void at(int row, int column);
  // Writes from the cursor on, continuing in the next row at the end of one.
  void write(std::string_view text, TextAttribute attribute);
  void says(int row, int column, std::string_view text) { says(row, column, text, colours_.normal); }
  void says(int row, int column, std::string_view text, TextAttribute attribute);
  // Writes in one row, drops what lies outside the buffer, and leaves the cursor alone.
  void put(int row, int column, std::string_view text, TextAttribute attribute);

  // Also puts the cursor at the top left.
  void erase();
  void erase_to_end() { erase_from(row_, column_); }
  // To the end of the window; the cursor stays.
  void erase_from(int row, int column);

  void show_cursor(bool shown);
  // What the window holds stays, as text of the new colours.
  void recolour(const WindowColours& colours);

 private:
  friend class WindowStack;

  int inset() const { return spec_.border == Border::none ? 0 : 1; }
  Cell blank() const { return {spec_.fill, colours_.normal}; }
  Cell* row_cells(int row) { return &cells_.at(static_cast<std::size_t>(row) * spec_.buffer_columns); }
  void next_row();
  void keep_cursor_in_view();
  void mark_changed(int row, int first_column, int last_column);
  // Draws its share of one screen row.
  void paint(int screen_row, ScreenRow& cells) const;
  void paint_border_line(bool top, ScreenRow& cells) const;
  Cursor screen_cursor() const;

  WindowStack& stack_;
  int number_;
  WindowSpec spec_;
  WindowColours colours_;
  std::vector<Cell> cells_;
  int row_ = 0;
  int column_ = 0;
  int first_row_ = 0;
  int first_column_ = 0;
};

}  // namespace qta
