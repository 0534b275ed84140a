#pragma once

#include "runtime/runtime.h"

namespace qta::config {

// Maintains the configuration types and the system passwords.
void CFGMAIN(Runtime& rt);

}  // namespace qta::config
