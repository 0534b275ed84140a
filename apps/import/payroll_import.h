#pragma once

#include "platform/station.h"

namespace qta::imports {

// PRLOAD.RTM: adds an additional module's hours, and the pay for them, to the employees' transactions.
int run_payroll_import(Station& station);

}  // namespace qta::imports
