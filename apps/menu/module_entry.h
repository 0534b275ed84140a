#pragma once

#include <string>

#include "apps/menu/session.h"

// What stands between the main menu and a module's menus. Each step answers false after telling the user why
// not; the main menu then releases whatever was taken.

namespace qta::menu {

// Takes the module's semaphores, reads its options, and checks the disk space and the password.
[[nodiscard]] bool enter_module(Runtime& rt, Module module, const Extras& extras);

// Only the reading of the options, for a user who comes back from one of the module's programs.
[[nodiscard]] bool resume_module(Runtime& rt, Module module);

// Keeps other users out of the ledger, payroll, fixed assets or job cost; other modules need nothing.
[[nodiscard]] bool take_access_file(Runtime& rt, Module module);
// Keeps a consolidation from starting while the user is in the ledger.
[[nodiscard]] bool hold_off_consolidation(Runtime& rt, Module module);

}  // namespace qta::menu
