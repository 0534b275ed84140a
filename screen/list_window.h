#pragma once

#include "screen/desk.h"
#include "screen/window_definition.h"

namespace qta {

// A menu or pick list. Its items run down the first column, then the next; the window scrolls when
// they need more rows than it has.
class ListWindow {
 public:
  // An item is its text, then perhaps a help code in angle brackets. An empty one ends the items.
  ListWindow(const ListDefinition& definition, const std::vector<std::string>& items);

  // The window that the list needs.
  const WindowSpec& spec() const { return spec_; }
  void set_keys(const KeySet& keys) { keys_ = keys; }

  // `start_item` counts from 1; 0 keeps the current one.
  void draw(TextWindow& window, int start_item);
  // An item's number, a list_result, or the code of a key that ends input.
  int choose(Desk& desk, TextWindow& window);

 private:
  struct Item {
    std::string text;
    std::string help_code;
  };

  static Item parse_item(std::string_view text);
  int count() const { return static_cast<int>(items_.size()); }
  void draw_item(TextWindow& window, int index) const;
  void move_to(TextWindow& window, int index);
  std::optional<int> ending_for(Key pressed) const;
  std::optional<int> hot_item(Key pressed) const;
  int neighbour(Key pressed) const;

  WindowSpec spec_;
  KeySet keys_;
  std::string hot_keys_;
  std::vector<Item> items_;
  int line_spacing_;
  int column_width_;
  int rows_per_column_ = 1;
  int current_ = 0;
};

}  // namespace qta
