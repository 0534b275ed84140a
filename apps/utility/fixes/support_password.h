#pragma once

#include <string>
#include <string_view>

#include "runtime/runtime.h"

// Two fixes need a password that the support line works out afresh for each use. docs/guide/special-fixes.md
// gives the rule.

namespace qta::fixes {

// Each guarded fix counts its uses in a file of its own.
inline const std::string employee_counter = "QVC1.BIN";
inline const std::string passwords_counter = "QVC2.BIN";

// Six digits.
std::string support_password(std::string_view key, std::string_view counter_file, int count);

// Counts this use, shows the count and asks for its password.
[[nodiscard]] bool passes_guard(Runtime& rt, const std::string& counter_file);

}  // namespace qta::fixes
