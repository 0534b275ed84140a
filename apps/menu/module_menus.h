#pragma once

#include <optional>

#include "apps/menu/module_items.h"

namespace qta::menu {

// The module's menus, opened at `start` when the user comes back from that item. Nothing when they are left
// for the main menu.
std::optional<Choice> choose_item(Runtime& rt, Module module, const Extras& extras, Choice start = {});

}  // namespace qta::menu
