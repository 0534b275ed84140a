#pragma once

#include <string_view>

#include "platform/console.h"

namespace qta {

// An area that is drawn straight on the console, with room for a frame around it.
struct ScreenBox {
  // The four corners row by row, then the horizontal and the vertical line.
  static constexpr std::string_view single_frame = "\xDA\xBF\xC0\xD9\xC4\xB3";
  static constexpr std::string_view double_frame = "\xC9\xBB\xC8\xBC\xCD\xBA";

  Console& console;
  int top = 0;  // from 0
  int left = 0;
  int height = 0;
  int width = 0;

  void clear(TextAttribute attribute) const;
  void clear_with_frame(TextAttribute attribute) const;
  void draw_frame(std::string_view frame, TextAttribute attribute) const;
  // In the middle of the frame's top line.
  void draw_title(std::string_view title, TextAttribute attribute) const;
  // The place counts from 0 inside the box.
  void write(int row, int column, std::string_view text, TextAttribute attribute) const {
    console.write(top + row, left + column, text, attribute);
  }
};

}  // namespace qta
