#include "screen/list_window.h"

#include <algorithm>

#include "support/text.h"

namespace qta {
namespace {

constexpr std::size_t longest_help_code = 6;
constexpr int most_items = 99;

}  // namespace

ListWindow::ListWindow(const ListDefinition& definition, const std::vector<std::string>& items)
    : spec_(definition.spec),
      keys_(definition.head.keys.value_or(KeySet{})),
      hot_keys_(definition.hot_keys),
      line_spacing_(definition.line_spacing),
      column_width_(std::max((spec_.right - spec_.left - 2 * definition.columns) / definition.columns, 1)) {
  for (const std::string& item : items) {
    if (item.empty() || count() == definition.item_count.value_or(most_items)) break;
    items_.push_back(parse_item(item));
  }
  rows_per_column_ = std::max((count() + definition.columns - 1) / definition.columns, 1);
  spec_.buffer_rows = rows_per_column_ * line_spacing_;
}

ListWindow::Item ListWindow::parse_item(std::string_view text) {
  const std::size_t bracket = text.rfind('<');
  if (bracket == std::string_view::npos || !text.ends_with('>')) return {std::string(text)};
  const std::string_view code = text.substr(bracket + 1, text.size() - bracket - 2);
  if (code.size() > longest_help_code) return {std::string(text)};
  return {std::string(text.substr(0, bracket)), std::string(code)};
}

void ListWindow::draw(TextWindow& window, int start_item) {
  if (items_.empty()) return;
  if (start_item > 0) current_ = std::min(start_item, count()) - 1;
  for (int index = 0; index < count(); ++index) draw_item(window, index);
}

void ListWindow::draw_item(TextWindow& window, int index) const {
  const int row = (index % rows_per_column_ + 1) * line_spacing_ - 1;
  const int column = 1 + index / rows_per_column_ * (column_width_ + 1);
  const TextAttribute attribute = window.colours().text;
  window.put(row, column, slice(items_.at(index).text, 0, column_width_ + 1),
             index == current_ ? swapped(attribute) : attribute);
  if (index == current_) window.at(row, column);
}

void ListWindow::move_to(TextWindow& window, int index) {
  std::swap(current_, index);
  draw_item(window, index);
  draw_item(window, current_);
}

int ListWindow::choose(Desk& desk, TextWindow& window) {
  desk.show_key_line(desk.key_labels().captions_for(keys_));
  desk.windows().select(&window);
  for (;;) {
    const Key pressed = desk.wait_input_key(keys_, items_.empty() ? "" : items_.at(current_).help_code);
    if (const std::optional<int> ending = ending_for(pressed)) return *ending;
    if (items_.empty()) continue;

    const std::optional<int> hot = hot_item(pressed);
    move_to(window, hot.value_or(neighbour(pressed)));
    if (hot || pressed == key::enter) return current_ + 1;
  }
}

std::optional<int> ListWindow::ending_for(Key pressed) const {
  if (pressed == key::escape) return list_result::escape;
  if (pressed == key::page_up) return list_result::page_up;
  if (pressed == key::page_down) return list_result::page_down;
  if (pressed == key::ctrl_page_up || pressed == key::ctrl_page_down || keys_.ends_input(pressed))
    return pressed;
  return std::nullopt;
}

std::optional<int> ListWindow::hot_item(Key pressed) const {
  if (pressed <= ' ' || pressed >= key::extended) return std::nullopt;
  const std::size_t place = hot_keys_.find(capital(static_cast<char>(pressed)));
  if (place >= items_.size()) return std::nullopt;
  return static_cast<int>(place);
}

int ListWindow::neighbour(Key pressed) const {
  const int row = current_ % rows_per_column_;
  const int last_in_row = row + (count() - 1 - row) / rows_per_column_ * rows_per_column_;
  switch (pressed) {
    case key::down:
    case key::tab:
    case ' ': return (current_ + 1) % count();
    case key::up:
    case key::shift_tab: return (current_ + count() - 1) % count();
    case key::home:
    case key::ctrl_home: return 0;
    case key::end:
    case key::ctrl_end: return count() - 1;
    case key::right: return current_ == last_in_row ? row : current_ + rows_per_column_;
    case key::left: return current_ == row ? last_in_row : current_ - rows_per_column_;
    default: return current_;
  }
}

}  // namespace qta
