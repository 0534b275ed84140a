#pragma once

#include "apps/common/installation.h"
#include "apps/menu/session.h"

namespace qta::menu {

// Offers to activate a module that the company does not have, and installs it. A module with new files is
// finished by its own options program, for which the menu then ends. True when the company's existing files
// were kept, so that the module is ready at once.
//
// However else it ends, by an error or a hang-up too, the module is left not installed.
[[nodiscard]] bool activate_module(Runtime& rt, Module module, const Extras& extras);

// A module marked as being installed whose installer has gone is marked as not installed again, when the
// station finds itself alone in the suite: the host frees a dead station's semaphores. Answers whether it
// was.
bool forget_abandoned_installation(Runtime& rt, Module module);

}  // namespace qta::menu
