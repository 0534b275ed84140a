#pragma once

#include <vector>

#include "apps/utility/transfer/transfer_plan.h"
#include "runtime/runtime.h"

namespace qta::transfer {

// Lets the user choose the modules and their directories, which exist when it returns. False when the user
// goes back to the first screen.
[[nodiscard]] bool review_modules(Runtime& rt, std::vector<ModuleTransfer>& transfers);

}  // namespace qta::transfer
