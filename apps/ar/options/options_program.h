#pragma once

#include "runtime/runtime.h"

namespace qta::ar {

// The program behind "O - Maintain A/R Options".
void ARKEEP2(Runtime& rt);

}  // namespace qta::ar
