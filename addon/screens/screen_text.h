#pragma once

#include <string>
#include <string_view>

#include "addon/screens/display.h"

// ScreenText is a window's cells, row by row:
//
//   FFh a     from here on attribute a
//   FEh n c   n copies of character c
//   FDh c     character c, whatever it is
//   c         any other character

namespace qta::addon {

// The window must lie on the screen.
std::string encode_screen_text(const ScreenImage& image, const Window& window);
// Clears the window and fills it as far as the text goes.
void draw_screen_text(Display& display, const Window& window, std::string_view text);

// Clears a window, and brings back what it showed, and the cursor, at the end of the scope.
class SavedArea {
 public:
  SavedArea(Display& display, const Window& window);
  ~SavedArea();
  SavedArea(const SavedArea&) = delete;
  SavedArea& operator=(const SavedArea&) = delete;

 private:
  Display& display_;
  Window window_;
  Cursor cursor_;
  std::string text_;
};

}  // namespace qta::addon
