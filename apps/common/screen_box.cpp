/*
 * Draws a text area and its frame by turning places inside the box into console coordinates. The
 * frame occupies the cells just outside the text, at -1 and at the height or width.
 */
#include "apps/common/screen_box.h"

#include <string>

namespace qta {

void ScreenBox::clear(TextAttribute attribute) const {
  console.fill(top, left, top + height - 1, left + width - 1, {' ', attribute});
}

void ScreenBox::clear_with_frame(TextAttribute attribute) const {
  console.fill(top - 1, left - 1, top + height, left + width, {' ', attribute});
}

void ScreenBox::draw_frame(std::string_view frame, TextAttribute attribute) const {
  const std::string across(width, frame[4]);
  write(-1, -1, frame[0] + across + frame[1], attribute);
  write(height, -1, frame[2] + across + frame[3], attribute);
  for (int column : {left - 1, left + width})
    console.fill(top, column, top + height - 1, column, {frame[5], attribute});
}

void ScreenBox::draw_title(std::string_view title, TextAttribute attribute) const {
  // Cutting the title to the width keeps its starting column from going negative.
  title = title.substr(0, width);
  write(-1, (width - static_cast<int>(title.size())) / 2, title, attribute);
}

}  // namespace qta
