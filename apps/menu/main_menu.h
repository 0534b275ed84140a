#pragma once

#include "runtime/runtime.h"

namespace qta::menu {

// From the sign-on, or from where the hand-over block says that the user left, to the start of a program or
// the end of the suite.
[[noreturn]] void MAINMENU(Runtime& rt, bool first_start);

}  // namespace qta::menu
