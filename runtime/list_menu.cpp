/*
 * Turns a list window's packed text into named numbers and back, and runs such windows through the
 * driver. A ListMenu opens its window on the first request and asks again in the same window until
 * it is closed. Both requests pass their result through checked(), which throws on a failure and
 * otherwise notes the key for the program.
 */
#include "runtime/list_menu.h"

#include <algorithm>

#include "driver/services.h"

namespace qta {
namespace {

// Cuts characters off the front of a definition.
std::string_view take(std::string_view& text, std::size_t count) {
  // A count past the end, npos included, takes all that is left, so a missing delimiter raises no
  // error.
  const std::string_view front = text.substr(0, count);
  text.remove_prefix(front.size());
  return front;
}

int take_number(std::string_view& text, std::size_t digits = 2) { return leading_number(take(text, digits)); }

}  // namespace

MenuDefinition::MenuDefinition(std::string_view text) {
  if (text.starts_with('{')) key_set = take(text, text.find('}') + 1);
  window = take_number(text);
  choose = take(text, 1) == "Y";
  start_item = take_number(text);
  colour_group = take_number(text);
  line_spacing = take_number(text, 1);
  for (int* number : {&top, &left, &bottom, &right, &columns}) *number = take_number(text);
  take_number(text);
  // In the header's example the count 11 has just been passed over, which leaves "123456790BN" as
  // hot keys; the title follows however many "<" there are.
  hot_keys = take(text, text.find('<'));
  take(text, text.find_first_not_of('<'));
  title = take(text, text.find('>'));
}

std::string MenuDefinition::text(std::size_t item_count) const {
  std::string text = key_set + two_digits(window) + (choose ? "Y" : "N") + two_digits(start_item) +
                     two_digits(colour_group) + zero_padded(line_spacing, 1);
  for (int number : {top, left, bottom, right, columns, static_cast<int>(item_count)})
    text += two_digits(number);
  if (!hot_keys.empty()) text += hot_keys + "<";
  return text + "<" + title + ">";
}

void MenuDefinition::fit_height(std::size_t item_count) {
  // No columns count as one. Rows round up: 11 items in 2 columns need (11 + 1) / 2 = 6, so top 5
  // with spacing 1 puts the bottom at 12.
  const int across = std::max(columns, 1);
  const int rows = (static_cast<int>(item_count) + across - 1) / across;
  bottom = top + rows * line_spacing + line_spacing;
}

std::string hot_keys_of(const MenuItems& items) {
  std::string keys;
  for (const std::string& item : items) keys += padded(item, 2)[1];
  return keys;
}

void ListMenu::draw() {
  if (open_) return;
  definition_.choose = false;
  rt_menu();
}

int ListMenu::rt_menu() {
  std::string text = definition_.text(items_.size());
  // Set before the result is checked, so that the destructor still closes the window when
  // checked() throws, unless it was already open.
  open_ = true;
  return checked(rt_.driver().dsv_markup(MarkupOperation::open_list, text, items_));
}

int ListMenu::rt_menuagain() {
  return checked(
      rt_.driver().dsv_markup(MarkupOperation::choose_again, two_digits(definition_.window) + "Y00"));
}

void ListMenu::rt_menuclose() {
  if (open_) rt_.driver().dsv_markup(MarkupOperation::close_list, two_digits(definition_.window));
  open_ = false;
  definition_.choose = true;
}

int ListMenu::checked(int result) {
  // A list that is only drawn ends as not_chosen too, which is a failure only when a choice was
  // asked for.
  if (is_window_error(result) || (result == list_result::not_chosen && definition_.choose)) {
    open_ = open_ && result != window_error::already_open;  // that window is somebody else's
    throw RuntimeError(result, "Cannot show the list " + definition_.text(items_.size()));
  }
  if (is_item(result)) {
    // When the list is opened again after rt_menuclose(), it starts at this item.
    definition_.start_item = result;
    rt_.common.last_key = key::enter;
  } else {
    rt_.common.last_key = result == list_result::escape ? key::escape : result;
  }
  return result;
}

int choose_from(Runtime& rt, const MenuDefinition& definition, const MenuItems& items) {
  ListMenu menu(rt, definition, items);
  for (;;) {
    const int choice = menu.choose();
    const bool turns_page = choice == list_result::page_up || choice == list_result::page_down ||
                            choice == key::ctrl_page_up || choice == key::ctrl_page_down;
    if (!turns_page) return choice;
  }
}

}  // namespace qta
