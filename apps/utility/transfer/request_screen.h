#pragma once

#include "apps/utility/transfer/transfer_plan.h"
#include "runtime/runtime.h"

namespace qta::transfer {

// The first screen, starting from the request as it stands. It returns with both company files found, and is
// false when the user wants to end the program.
[[nodiscard]] bool ask_request(Runtime& rt, Request& request);

}  // namespace qta::transfer
