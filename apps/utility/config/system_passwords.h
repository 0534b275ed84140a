#pragma once

#include "runtime/runtime.h"

namespace qta::config {

// Asks for the configuration password when there is one.
[[nodiscard]] bool knows_configuration_password(Runtime& rt);

// The screen for the configuration password and the utilities password.
void SYSPASSWORDS(Runtime& rt);

}  // namespace qta::config
