#pragma once

#include "runtime/runtime.h"

namespace qta::menu {

// The form for a new company's name, address, account size and backup drive. False when it was cancelled.
bool MADDCOMP(Runtime& rt, CompanyRecord& company);

}  // namespace qta::menu
