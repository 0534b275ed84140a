#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime.h"
#include "screen/results.h"

namespace qta {

// The definition of a list window, taken apart so that a program can change a number in it by name.
struct MenuDefinition {
  // "{  0*0}01Y01021052617540111123456790BN<< SELECT SOURCE CODE >". A place that is still open ("@@", "&&",
  // "~~") reads as 0. The item count is passed over, since it always comes from the items.
  MenuDefinition(std::string_view text);
  MenuDefinition(const char* text) : MenuDefinition(std::string_view(text)) {}
  MenuDefinition(const std::string& text) : MenuDefinition(std::string_view(text)) {}

  std::string text(std::size_t item_count) const;
  // Makes the window just as high as the items need.
  void fit_height(std::size_t item_count);

  std::string key_set;  // with its braces, or empty
  int window = 1;
  bool choose = true;  // false only draws the list
  int start_item = 0;
  int colour_group = 0;
  int line_spacing = 1;
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  int columns = 1;
  std::string hot_keys;
  std::string title;
};

using MenuItems = std::vector<std::string>;

// The second character of each item, as in " G - General Ledger ".
std::string hot_keys_of(const MenuItems& items);

// A list window, which stays on the screen from the first choice to the end of its scope.
class ListMenu {
 public:
  ListMenu(Runtime& rt, MenuDefinition definition, MenuItems items)
      : rt_(rt), definition_(std::move(definition)), items_(std::move(items)) {}
  ~ListMenu() { rt_menuclose(); }
  ListMenu(const ListMenu&) = delete;
  ListMenu& operator=(const ListMenu&) = delete;

  // An item's number from 1, a list_result (201 for Esc), or the code of a function key of the list's set.
  int choose() { return open_ ? rt_menuagain() : rt_menu(); }
  bool is_item(int choice) const { return choice >= 1 && choice <= static_cast<int>(items_.size()); }
  // Puts the list on the screen without waiting for a choice.
  void draw();
  void rt_menuclose();

 private:
  int rt_menu();
  int rt_menuagain();
  int checked(int result);

  Runtime& rt_;
  MenuDefinition definition_;
  MenuItems items_;
  bool open_ = false;
};

// Shows a list until an item is chosen or it is left with Esc or a function key, then closes it.
int choose_from(Runtime& rt, const MenuDefinition& definition, const MenuItems& items);

}  // namespace qta
