/*
 * Keeps a sorted list of names and lets the user mark entries in it. Callers fill the list through
 * listadd, run picklist and collect the result with marked_entries. Meanwhile a Chooser alternates
 * between drawing the page in view and handling one key; moves of the bar end in put_bar, which
 * also scrolls. Marks are set in the caller's own list, so they remain even after Esc.
 */
#include "addon/screens/pick_list.h"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace qta::addon {
namespace {

constexpr int first_row = pick_box.top + 1;
// The border takes the top and bottom lines of the box: 15 - 11 leaves 4 rows, 11 to 14.
constexpr int rows = pick_box.bottom - first_row;
constexpr std::size_t longest_search = 10;
// The bar and a marked entry are both inverted; this tells them apart.
constexpr std::string_view tick = "\xFB";

bool is_search_character(Key pressed) {
  return is_letter(pressed) || is_digit(pressed) || pressed == '-' || pressed == '_' || pressed == '/' ||
         pressed == ' ';
}

class Chooser {
 public:
  // With three_columns, (54 - 4) / 25 + 1 gives 3 columns, and 4 rows make that a page of 12.
  Chooser(ScreenLibrary& screens, PickList& list, const PickLayout& layout)
      : screens_(screens),
        list_(list),
        layout_(layout),
        page_(((layout.last_column - layout.first_column) / layout.column_step + 1) * rows) {}

  bool choose(int help_screen, PickMode mode) {
    for (bool chosen = false;;) {
      draw();
      // Leaves after one more draw, so that the entry just marked is seen with its tick.
      if (chosen) return true;
      const Key pressed = screens_.display().readkey();
      if (pressed == key::escape) return false;
      if (pressed == key::end && mode == PickMode::several) return true;
      if (pressed == key::f1) screens_.helpview(help_screen);
      // The code below needs an entry under the bar; in an empty list step would clamp to a range
      // that ends at -1.
      if (list_.empty()) continue;
      if (pressed == key::enter) {
        list_[bar_].marked = true;
        search_.clear();
        chosen = mode == PickMode::one;
      }
      move(pressed);
    }
  }

 private:
  int size() const { return static_cast<int>(list_.size()); }
  // Counts from the start of the list, not of the page, which works because first_visible_ stays a
  // multiple of rows.
  int row_of(int entry) const { return first_row + entry % rows; }
  int column_of(int entry) const {
    return layout_.first_column + (entry - first_visible_) / rows * layout_.column_step;
  }

  void draw() {
    Display& display = screens_.display();
    display.fillwin(pick_box, colour::normal);
    display.drawbox(pick_box, BoxStyle::double_line, colour::bright);
    for (int entry = first_visible_; entry < std::min(size(), first_visible_ + page_); ++entry) {
      const PickNode& node = list_[entry];
      const int row = row_of(entry), column = column_of(entry);
      display.putsat(row, column, colour::normal, padded(node.name, layout_.entry_width));
      if (node.marked) display.putsat(row, column - 1, colour::bright, tick);
      if (node.marked || entry == bar_) display.invert(row, column, layout_.entry_width);
    }
    screens_.showscreen(size() > first_visible_ + page_ ? layout_.more_screen : layout_.end_screen);
    display.gotoxy(row_of(bar_), column_of(bar_));
  }

  void move(Key pressed) {
    switch (pressed) {
      case key::up: return step(-1);
      case key::down: return step(1);
      case key::left: return step_columns(-rows);
      case key::right: return step_columns(rows);
      case key::page_up:
      case key::ctrl_left: return turn_page(-page_);
      case key::page_down:
      case key::ctrl_right: return turn_page(page_);
      case key::backspace:
        if (!search_.empty()) search_.pop_back();
        if (!search_.empty()) search(search_);
        return;
      default:
        if (is_search_character(pressed) && search_.size() < longest_search) {
          search(search_ + static_cast<char>(pressed));
        }
    }
  }

  void step(int entries) {
    search_.clear();
    put_bar(std::clamp(bar_ + entries, 0, size() - 1));
  }

  // Stays in its row, as far as there are columns; the last one may be too short for that.
  void step_columns(int entries) {
    // With 10 entries, right takes the bar from 5 to 9; from 7 it would reach 11, and step holds
    // it at 9.
    const int to_first = -column_start(bar_), to_last = column_start(size() - 1) - column_start(bar_);
    step(std::clamp(entries, to_first, to_last));
  }

  void turn_page(int entries) {
    // Scrolls first, so that the bar can keep its place within the page; put_bar then corrects the
    // page if the bar stopped short.
    if (first_visible_ + entries < size()) first_visible_ = std::max(0, first_visible_ + entries);
    step_columns(entries);
  }

  // Text that no entry begins with changes neither search_ nor the bar, so a mistyped character is
  // dropped.
  void search(const std::string& text) {
    for (int entry = 0; entry < size(); ++entry) {
      if (!equal_ignoring_case(slice(list_[entry].name, 0, text.size()), text)) continue;
      search_ = text;
      return put_bar(entry);
    }
  }

  void put_bar(int entry) {
    bar_ = entry;
    // With a page of 12, the column of entry 13 starts at 12, so the page may begin from 4 to 12;
    // coming from 0 it begins at 4.
    first_visible_ = std::clamp(first_visible_, column_start(entry) + rows - page_, column_start(entry));
  }

  static int column_start(int entry) { return entry - entry % rows; }

  ScreenLibrary& screens_;
  PickList& list_;
  PickLayout layout_;
  int page_;  // the number of entries in view
  int bar_ = 0;
  int first_visible_ = 0;
  std::string search_;
};

}  // namespace

void listadd(PickList& list, std::string name, int order) {
  if (std::any_of(list.begin(), list.end(), [&](const PickNode& node) { return node.name == name; })) return;
  // Needs a list already sorted by order and name, which holds as long as entries are added
  // through here.
  const auto place = std::partition_point(list.begin(), list.end(), [&](const PickNode& node) {
    return std::tie(node.order, node.name) < std::tie(order, name);
  });
  list.insert(place, {order, std::move(name)});
}

PickList marked_entries(const PickList& list) {
  PickList marked;
  std::copy_if(list.begin(), list.end(), std::back_inserter(marked), [](auto& node) { return node.marked; });
  return marked;
}

bool picklist(ScreenLibrary& screens, PickList& list, const PickLayout& layout, int help_screen,
              PickMode mode) {
  const bool ended = Chooser(screens, list, layout).choose(help_screen, mode);
  screens.display().drawbox(pick_box, BoxStyle::single_line, colour::normal);
  return ended;
}

}  // namespace qta::addon
