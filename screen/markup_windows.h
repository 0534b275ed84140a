#pragma once

#include <array>

#include "screen/list_window.h"

namespace qta {

// The ten windows that mark-up addresses by number. Faults are thrown as WindowError or MarkupError.
class MarkupWindows {
 public:
  explicit MarkupWindows(Desk& desk) : desk_(desk) {}

  // Null unless the number is that of an open window.
  TextWindow* find(int number) const;

  TextWindow& open(std::string_view definition);
  // "08[127]0213<text>": number, attribute or not, row, column, text. No text clears the window.
  void write(std::string_view text);
  void close(int number);

  int open_list(std::string_view definition, const std::vector<std::string>& items);
  int choose_again(std::string_view text);

 private:
  struct Slot {
    TextWindow* window = nullptr;
    std::optional<ListWindow> list;
  };

  Slot& free_slot(int number);
  Slot& open_slot(int number);
  TextWindow& open_in(Slot& slot, const WindowSpec& spec);
  int run_list(Slot& slot, ListStart start);

  Desk& desk_;
  std::array<Slot, markup_window_count> slots_;
};

}  // namespace qta
