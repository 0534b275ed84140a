#pragma once

#include <optional>
#include <string>

#include "runtime/runtime.h"

namespace qta::menu {

// Shows the title and asks for the working date, which it returns as month/day/year. Nothing when the user
// leaves with any key but Enter.
std::optional<std::string> MLOGIN(Runtime& rt);

}  // namespace qta::menu
