#include "driver/screen_page.h"

#include <algorithm>

#include "support/text.h"

namespace qta::driver {
namespace {

constexpr int view_rows = screen_rows - 1;
constexpr int hint_row = screen_rows - 1;
constexpr std::string_view hint = " Press ESC to interrupt printing ";
// The screen's edge may cut through an amount, which must not pass for the whole of it.
constexpr std::string_view more_hint = " Tab - More \x10 ";
constexpr TextAttribute paper = 0x07;
constexpr TextAttribute inverse = 0x70;

}  // namespace

bool ScreenPage::print(std::string_view bytes) {
  for (char character : bytes) {
    if (!take(character)) return false;
  }
  if (bytes.find('\r') != std::string_view::npos) {
    draw({.top = std::max(static_cast<int>(lines_.size()) - view_rows, 0)});
  }
  return true;
}

bool ScreenPage::take(char character) {
  if (character == '\f') return end_page();
  if (character == '\n') return next_line();
  if (character == '\r') {
    column_ = 0;
    return true;
  }
  if (column_ == columns_per_line) {
    column_ = 0;
    if (!next_line()) return false;
  }
  lines_.resize(line_ + 1, blanks(columns_per_line));
  lines_[line_][column_++] = character;
  widest_ = std::max(widest_, column_);
  return true;
}

bool ScreenPage::next_line() { return ++line_ < lines_per_page || end_page(); }

bool ScreenPage::end_page() {
  const bool go_on = lines_.empty() || run_viewer();
  clear();
  return go_on;
}

void ScreenPage::clear() {
  lines_.clear();
  line_ = column_ = widest_ = 0;
}

void ScreenPage::discard() {
  clear();
  give_screen_back();
}

void ScreenPage::give_screen_back() {
  if (!covered_) return;
  console_.show(covered_->image);
  console_.set_cursor(covered_->cursor);
  covered_.reset();
}

bool ScreenPage::run_viewer() {
  for (View view;;) {
    draw(view);
    console_.write(hint_row, (screen_columns - static_cast<int>(hint.size())) / 2, hint, inverse);
    if (widest_ > view.left + screen_columns)
      console_.write(hint_row, screen_columns - static_cast<int>(more_hint.size()), more_hint, inverse);
    const Key pressed = console_.wait_key();
    if (pressed == key::enter || pressed == key::escape) return pressed == key::enter;
    view = moved(view, pressed);
  }
}

ScreenPage::View ScreenPage::moved(View view, Key pressed) const {
  const int last_top = std::max(static_cast<int>(lines_.size()) - view_rows, 0);
  const int last_left = std::max(widest_ - screen_columns, 0);
  switch (pressed) {
    case key::up: --view.top; break;
    case key::down: ++view.top; break;
    case key::page_up: view.top -= view_rows; break;
    case key::page_down: view.top += view_rows; break;
    case key::left: --view.left; break;
    case key::right: ++view.left; break;
    case key::shift_tab: view.left -= screen_columns; break;
    case key::tab: view.left += screen_columns; break;
    case key::ctrl_left: view.left = 0; break;
    case key::ctrl_right: view.left = last_left; break;
    case key::home:
    case key::ctrl_home:
    case key::ctrl_page_up: view = {}; break;
    case key::end:
    case key::ctrl_end:
    case key::ctrl_page_down: view = {.top = last_top}; break;
    default: break;
  }
  return {std::clamp(view.top, 0, last_top), std::clamp(view.left, 0, last_left)};
}

void ScreenPage::draw(View view) {
  if (!covered_) {
    covered_ = {console_.image(), console_.cursor()};
    console_.set_cursor({.shape = CursorShape::hidden});
  }
  for (int row = 0; row < screen_rows; ++row) {
    const std::size_t line = view.top + row;
    const bool printed = row < view_rows && line < lines_.size();
    console_.write(row, 0, padded(printed ? slice(lines_[line], view.left) : "", screen_columns), paper);
  }
}

}  // namespace qta::driver
