#pragma once

#include "platform/program_entry.h"

namespace qta {

inline constexpr int abnormal_end_code = 3;

// The body of TSL.EXE: installs the server, runs R7.RTM, or else the program that the arguments name, and
// removes the server again. Returns 0 once the program has run, whatever its own exit code.
int run_launcher(Station& station, const Arguments& arguments);

}  // namespace qta
