/*
 * Decides which lines belong to a query's span and what the account's balance was before it, from
 * stored period figures or by working back from the present balance.
 */
#include "apps/gl/query_rules.h"

namespace qta::gl {

bool Span::holds(const GlTransactionRecord& line) const {
  const int period = leading_number(line.posting_period);
  // A posting period after the entry period means last year: a line posted to 12 and entered in 2
  // is left out.
  if (period > leading_number(line.entry_period)) return false;
  switch (kind) {
    case Kind::current_period: return period == current;
    case Kind::year_to_date: return period <= current;
    default: return period >= beginning && period <= ending;
  }
}

double opening_balance(const GlMasterRecord& account, const Span& span, const GlOptionsRecord& options,
                       double earlier_lines) {
  if (span.kind == Span::Kind::current_period) return account.balance;
  const bool is_range = span.kind == Span::Kind::range;
  if (!options.is_balance_sheet_account(account.account_key)) {
    // For a range of 3 to 3 in period 5, periods 3 and 4 both come off, since the balance holds
    // them both.
    return is_range ? account.adjusted_balance() - account.this_year.sum(span.beginning, span.current - 1)
                    : 0;
  }
  if (is_range && span.beginning > 1) return account.this_year[span.beginning - 1];

  // Last year's income went into retained earnings after its year-end balance was taken.
  const bool took_income = account.account_key == options.retained_earnings_account() &&
                           account.year_end_balance != 0 && account.year_end_balance != account.balance;
  return took_income ? account.balance - earlier_lines : account.year_end_balance.value();
}

}  // namespace qta::gl
