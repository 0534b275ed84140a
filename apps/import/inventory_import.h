#pragma once

#include "platform/station.h"

namespace qta::imports {

// INLOAD.RTM: posts an additional module's stock movements, and offers their cost to the ledger.
int run_inventory_import(Station& station);

}  // namespace qta::imports
