/*
 * Works out years, period end dates and the earnings accounts' keys from the ledger's options.
 */
#include "records/gl_options.h"

#include "records/gl_records.h"

namespace qta {

std::string GlOptionsRecord::year(std::string_view work_date) const {
  // Two zero bytes count as unset, just as blanks do; the year then comes from the work date, "97"
  // from "03/31/97".
  const bool unset = fiscal_year.blank() || (fiscal_year[0] == '\0' && fiscal_year[1] == '\0');
  return unset ? slice(work_date, 6, 2) : fiscal_year.str();
}

std::string GlOptionsRecord::period_end_date(int period, std::string_view work_date) const {
  return period_ends.at(period - 1).str() + "/" + year(work_date);
}

std::string GlOptionsRecord::retained_earnings_account() const {
  return account_key_of(leading_number(control_accounts[7]));
}

std::string GlOptionsRecord::current_earnings_account() const {
  return account_key_of(leading_number(control_accounts[8]));
}

}  // namespace qta
