#pragma once

#include <string>
#include <string_view>

#include "addon/library/display_type.h"
#include "platform/console.h"

namespace qta::addon {

namespace colour {
inline constexpr TextAttribute cleared = 0x07;
inline constexpr TextAttribute normal = 0x17;
inline constexpr TextAttribute bright = 0x1F;
inline constexpr TextAttribute editing = 0x71;
}  // namespace colour

// The corners are inclusive.
struct Window {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;

  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

inline constexpr Window whole_screen{0, 0, screen_rows - 1, screen_columns - 1};

enum class BoxStyle { single_line, double_line };

// The glyph of a box around the window at that place; 0 inside it.
char box_glyph(const Window& window, BoxStyle style, int row, int column);

// The console as the add-on draws on it: on a monochrome display every attribute is mapped.
class Display {
 public:
  explicit Display(Console& console) : console_(console) {}

  Console& console() { return console_; }
  void set_type(DisplayType type) { type_ = type; }
  TextAttribute monoattr(TextAttribute attribute) const;

  void gotoxy(int row, int column);
  void cursorshape(CursorShape shape);

  void cls() { clearwin(whole_screen); }
  void clearwin(const Window& window) { fillwin(window, colour::cleared); }
  void fillwin(const Window& window, TextAttribute attribute);
  void putsat(int row, int column, TextAttribute attribute, std::string_view text);
  // Swaps foreground and background; blink and intensity stay. Doing it again undoes it.
  void invert(int row, int column, int count);
  void drawbox(const Window& window, BoxStyle style, TextAttribute attribute);

  Key readkey() { return console_.wait_key(); }
  void kbflush() { console_.discard_keys(); }
  // Waits for a key that is pressed from now on.
  void waitkey();

 private:
  Console& console_;
  DisplayType type_ = DisplayType::detect;
};

}  // namespace qta::addon
