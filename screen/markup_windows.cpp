#include "screen/markup_windows.h"

#include <algorithm>

namespace qta {
namespace {

constexpr int most_lists = 3;

}  // namespace

TextWindow* MarkupWindows::find(int number) const {
  return number >= 1 && number <= markup_window_count ? slots_.at(number - 1).window : nullptr;
}

MarkupWindows::Slot& MarkupWindows::free_slot(int number) {
  if (find(number) != nullptr) throw WindowError{window_error::already_open};
  return slots_.at(number - 1);
}

MarkupWindows::Slot& MarkupWindows::open_slot(int number) {
  if (find(number) == nullptr) throw WindowError{window_error::not_open};
  return slots_.at(number - 1);
}

TextWindow& MarkupWindows::open_in(Slot& slot, const WindowSpec& spec) {
  slot.window = desk_.windows().open(spec);
  if (slot.window == nullptr) throw WindowError{window_error::cannot_open};
  return *slot.window;
}

TextWindow& MarkupWindows::open(std::string_view definition) {
  Slot& slot = free_slot(plain_window_number(definition));
  return open_in(slot, parse_window_definition(definition).spec);
}

void MarkupWindows::write(std::string_view text) {
  MarkupReader reader(text);
  TextWindow& window = *open_slot(read_window_head(reader).number).window;
  TextAttribute attribute = window.colours().text;
  if (reader.accept('[')) {
    attribute = static_cast<TextAttribute>(reader.number(3));
    reader.next();
  }
  const int row = reader.number();
  const int column = reader.number();
  const std::string words = reader.bracketed_text();
  if (words.empty()) {
    window.erase();
  } else {
    window.says(row - 1, column - 1, words, attribute);
  }
}

void MarkupWindows::close(int number) {
  Slot& slot = open_slot(number);
  desk_.windows().close(slot.window);
  slot = {};
}

int MarkupWindows::open_list(std::string_view definition, const std::vector<std::string>& items) {
  const ListDefinition parsed = parse_list_definition(definition);
  Slot& slot = free_slot(parsed.head.number);
  const auto holds_list = [](const Slot& each) { return each.list.has_value(); };
  if (std::count_if(slots_.begin(), slots_.end(), holds_list) == most_lists)
    throw WindowError{window_error::no_list};

  // The base window carries the function-key line, and opening it may change the colours.
  desk_.base_window();
  ListWindow list(parsed, items);
  open_in(slot, list.spec());
  slot.list = std::move(list);
  return run_list(slot, parsed.start);
}

int MarkupWindows::choose_again(std::string_view text) {
  MarkupReader reader(text);
  const WindowHead head = read_window_head(reader);
  Slot& slot = open_slot(head.number);
  if (!slot.list) throw WindowError{window_error::no_list};
  const ListStart start = read_list_start(reader);
  if (head.keys) slot.list->set_keys(*head.keys);
  desk_.windows().show(*slot.window);
  return run_list(slot, start);
}

int MarkupWindows::run_list(Slot& slot, ListStart start) {
  desk_.windows().update_off();
  slot.list->draw(*slot.window, start.item);
  desk_.windows().update_on();
  return start.choose ? slot.list->choose(desk_, *slot.window) : list_result::not_chosen;
}

}  // namespace qta
