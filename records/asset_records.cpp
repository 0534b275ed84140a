/*
 * Keeps the asset file's header totals in step as single assets are counted in or out.
 */
#include "records/asset_records.h"

#include "support/day_number.h"
#include "support/rounding.h"

namespace qta {

void AssetHeaderRecord::count(const AssetRecord& asset, const AssetOptionsRecord& options, int sign) {
  asset_count += static_cast<std::int16_t>(sign);
  cost += sign * round_to_cents(asset.cost);
  depreciation += sign * round_to_cents(asset.depreciation);
  // The year after the last closed one, in two digits: "99" gives 100 % 100 = 0, which matches an
  // asset dated in 2000.
  const int open_year = (leading_number(options.last_closed_year) + 1) % 100;
  if (asset.date != blank_date && calendar_date(asset.date).year % 100 == open_year) {
    expensed_this_year += sign * round_to_cents(asset.expensed_amount);
  }
}

}  // namespace qta
