#pragma once

#include <array>
#include <optional>

#include "records/ar_records.h"
#include "runtime/table.h"

namespace qta {

// The distribution records of the state, county and city taxes, in that order.
using TaxDistribution = std::array<ArDistributionRecord, 3>;

// Nothing, after a message that names the missing ones, unless all three are in the open file.
std::optional<TaxDistribution> CHECKTAXCODES(Runtime& rt, const Table<ArDistributionRecord>& distribution);

}  // namespace qta
