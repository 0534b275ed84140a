#pragma once

#include "screen/key_set.h"
#include "screen/text_window.h"

// The mark-up that describes plain windows and lists. Faults are thrown as WindowError or MarkupError.

namespace qta {

inline constexpr int markup_window_count = 10;

// "{  0}03": how every text that addresses a window begins.
struct WindowHead {
  std::optional<KeySet> keys;
  int number = 0;
};
WindowHead read_window_head(MarkupReader& reader);

// "080310301258< TITLE >": number, '!' for no border, colour group, top, left, bottom, right, title.
struct WindowDefinition {
  int number = 0;
  WindowSpec spec;
};
WindowDefinition parse_window_definition(std::string_view text);
// From a whole definition or from the number alone.
int plain_window_number(std::string_view text);

// "Y00": whether the user chooses now, and the item to start at.
struct ListStart {
  bool choose = false;
  int item = 0;  // 0 keeps the current one
};
ListStart read_list_start(MarkupReader& reader);

// "{  0}03Y00031032411560102OP<< TITLE >": head, start, colour group, line spacing, top, left, bottom,
// right, columns, item count, hot keys, title. Rows count from the top of the base window.
struct ListDefinition {
  WindowHead head;
  ListStart start;
  WindowSpec spec;
  int line_spacing = 1;
  int columns = 1;
  std::optional<int> item_count;  // nothing where the program left its place-holder in the text
  std::string hot_keys;
};
ListDefinition parse_list_definition(std::string_view text);

}  // namespace qta
