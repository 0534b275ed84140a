#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/add_ons.h"
#include "runtime/messages.h"

// What the pieces of the menu program have in common.

namespace qta::menu {

inline const std::string version = "6.00";

// What is installed beside the suite, which decides the items of the menus.
struct Extras {
  bool data_query = false;
  bool point_of_sale = false;  // for the current company
  std::vector<AddOnRecord> add_ons;
  bool add_on_file_exists = false;
  bool split_inventory_maintenance = false;  // in INKEEP1.RTM and INKEEP2.RTM

  bool imports_into(Module module) const;
  // Those of the additional-modules menu, in its order.
  std::vector<AddOnRecord> listed_add_ons() const;
};

// All but `point_of_sale`.
Extras find_extras(Runtime& rt);

// " General Ledger", with its leading blank.
std::string module_title(Module module);

// The frame window with the program, the product, the date and the company.
void show_heading(Runtime& rt);
void use_colours_of_type(Runtime& rt);

// Holds SYSTEM.SEM shared, as every station does while it is in the suite. Ends the suite when a utility has
// it.
void share_system_files(Runtime& rt);
// Gives up every semaphore but SYSTEM.SEM.
void release_module_semaphores(Runtime& rt);

// Clears the screen and ends the program without naming a next one.
[[noreturn]] void end_menu(Runtime& rt, const std::optional<Message>& last_words = std::nullopt);

// For a suite that cannot go on at all: after the message, the station ends with exit code 1, and the
// reason stays on the terminal for whoever started it.
[[noreturn]] void end_suite(Runtime& rt, const std::string& reason);

}  // namespace qta::menu
