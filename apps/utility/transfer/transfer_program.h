#pragma once

#include "runtime/runtime.h"

namespace qta::transfer {

// Brings one company after another from a single-user installation, or from another multi-user one.
void XFERMAIN(Runtime& rt);

}  // namespace qta::transfer
