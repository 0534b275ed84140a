#pragma once

#include "runtime/runtime.h"

namespace qta::fixes {

// The repair program: one company after another, one fix after another.
void MENDER(Runtime& rt);

}  // namespace qta::fixes
