#pragma once

#include "platform/station.h"

namespace qta::imports {

enum class LedgerLoader {
  current_period,      // GLLOAD.RTM
  with_prior_periods,  // GLLOAD2.RTM, which also serves the write-up add-on
};

// Posts an additional module's lines for the current period as one entry session, and moves post-dated ones
// to the next period's transfer file.
int run_ledger_import(Station& station, LedgerLoader loader);

}  // namespace qta::imports
