#pragma once

#include <string_view>

#include "runtime/runtime.h"

namespace qta::menu {

// The menu program. A first word in the command tail is taken as the working date, unchecked, in place of
// the title screen.
[[noreturn]] void MSTART(Runtime& rt, std::string_view command_tail);

}  // namespace qta::menu
