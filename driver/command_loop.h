#pragma once

#include "platform/program_entry.h"

namespace qta {

// The body of R7.RTM: runs the programs of its command tail, and those that they name, one after another.
// Returns 0, or 255 when the driver cannot start or cannot go on.
int run_driver(Station& station, const ProgramStart& start);

}  // namespace qta
