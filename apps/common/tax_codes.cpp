/*
 * Looks up the distribution records of the three sales taxes and gathers the names of those not
 * found, so that one message can list them together. The caller gets either the full set or
 * nothing.
 */
#include "apps/common/tax_codes.h"

#include <vector>

#include "runtime/messages.h"

namespace qta {
namespace {

constexpr std::array<std::string_view, 3> tax_names = {"ST (State) ", "CO (County) ", "CI (City) "};

std::string missing_codes_text(const std::vector<std::string_view>& missing) {
  std::string text = "The ";
  for (std::size_t place = 0; place < missing.size(); ++place) {
    // The names carry their own trailing space. With the state and city codes missing, the text
    // begins "The ST (State) and CI (City) tax codes".
    if (place > 0 && place + 1 == missing.size()) text += "and ";
    text += missing[place];
  }
  return text +
         "tax codes have not been set up in the G/L Accounts Distribution File in A/R.\r\r"
         "Use the Maintain G/L Accounts Dist File program on the A/R Maintenance Menu to add them.";
}

}  // namespace

std::optional<TaxDistribution> CHECKTAXCODES(Runtime& rt, const Table<ArDistributionRecord>& distribution) {
  TaxDistribution taxes;
  std::vector<std::string_view> missing;
  for (std::size_t tax = 0; tax < taxes.size(); ++tax) {
    // The first two letters of the display name double as the key's tax code.
    if (const auto found = distribution.find(ArDistributionRecord::key(tax_names[tax].substr(0, 2), ' '))) {
      taxes[tax] = found->record();
    } else {
      missing.push_back(tax_names[tax]);
    }
  }
  if (missing.empty()) return taxes;
  rt_message(rt, missing_codes_text(missing));
  return std::nullopt;
}

}  // namespace qta
