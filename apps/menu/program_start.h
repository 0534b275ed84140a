#pragma once

#include <string>

#include "apps/menu/module_items.h"

// Handing over to the program that the user has chosen.

namespace qta::menu {

// The hand-over block for work that belongs to no module.
void write_system_block(Runtime& rt, const std::string& title);

// Writes the block and the heading for the item, and returns the command that starts it. Nothing, after a
// message, when its program is not there.
std::optional<std::string> prepare_start(Runtime& rt, Module module, Choice choice, const Extras& extras);
std::optional<std::string> prepare_data_query(Runtime& rt);

// Ends the menu for the command, after which the driver runs the menu again.
[[noreturn]] void start_program(Runtime& rt, const std::string& command);

}  // namespace qta::menu
