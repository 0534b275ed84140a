#pragma once

#include "apps/po/purchasing.h"

// The end of the module's installation, which the main menu begins and the options program finishes.

namespace qta::po {

// Creates the order files and marks the module as installed, or cancels the installation. False, with
// nothing changed, when the user goes back to the options.
[[nodiscard]] bool conclude_installation(const Purchasing& module);

// The last resort, which asks nothing: a module that stayed marked as being installed could never be entered
// or installed again. All files are closed afterwards.
void reset_unfinished_installation(Runtime& rt);

}  // namespace qta::po
