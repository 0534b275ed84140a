#pragma once

#include <string>
#include <vector>

#include "apps/menu/session.h"

// The items of each module's menus, and the programs behind them.

namespace qta::menu {

namespace group {
inline constexpr int maintenance = 1;
inline constexpr int processing = 2;
inline constexpr int reports = 3;
inline constexpr int lists = 4;  // also the utilities
inline constexpr int add_ons = 5;
}  // namespace group

// Both count from 1.
struct Choice {
  int group = 0;
  int option = 0;
};

// The groups that the module's program-selection menu offers: three, and four for job cost.
int group_count(Module module);

// Without their help codes: " E - Enter Transactions ".
std::vector<std::string> items_of(Module module, int group, const Extras& extras);

// Where a new installation of the module is finished.
Choice options_item(Module module, const Extras& extras);

// The command that starts the item: a program file, perhaps with arguments.
std::string program_of(Module module, Choice choice, const Extras& extras);

}  // namespace qta::menu
