#pragma once

#include "platform/station.h"

namespace qta::imports {

// ARPSLOAD.RTM: posts point-of-sale receipts to the customers, with their ledger distribution and taxes.
int run_receipts_import(Station& station);

}  // namespace qta::imports
