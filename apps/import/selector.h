#pragma once

#include "platform/station.h"

namespace qta::imports {

// IMPORT.RTM: lists the additional modules that deliver data to the current module, and chains to the import
// program of the chosen one, which chains back.
int run_selector(Station& station);

}  // namespace qta::imports
