#pragma once

#include <string>
#include <vector>

#include "addon/screens/screen_library.h"

namespace qta::addon {

struct PickNode {
  int order = 0;
  std::string name;
  bool marked = false;
};

using PickList = std::vector<PickNode>;

// Inserts by order word, then by name. A name that is already listed is not added.
void listadd(PickList& list, std::string name, int order);
PickList marked_entries(const PickList& list);

// Entries run down the rows inside the box, then on to the next column.
struct PickLayout {
  int first_column = 0;
  int last_column = 0;
  int column_step = 0;
  int entry_width = 0;
  int more_screen = no_screen;
  int end_screen = no_screen;
};

inline constexpr Window pick_box{10, 0, 15, 79};
inline constexpr PickLayout three_columns{4, 54, 25, 22, 38, 37};
inline constexpr PickLayout two_columns{6, 44, 38, 32, 38, 37};
inline constexpr PickLayout two_wide_columns{6, 44, 38, 32, 59, 58};

enum class PickMode {
  one,     // Enter marks an entry and ends
  several  // Enter marks, End ends
};

// Draws the box and lets the user mark entries in it. False after Esc. The list may be empty.
[[nodiscard]] bool picklist(ScreenLibrary& screens, PickList& list, const PickLayout& layout, int help_screen,
                            PickMode mode);

}  // namespace qta::addon
