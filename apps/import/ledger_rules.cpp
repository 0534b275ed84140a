/*
 * Decides what becomes of a transfer line: refused, moved to the next period's file, or posted as
 * a current entry or a prior period adjustment. LedgerPosting calls entry_of() first, then
 * objection(), moves() and post(). Both moves() and PRIORADJUST() turn the line's date into a day
 * number, so they rely on objection() having passed it.
 */
#include "apps/import/ledger_rules.h"

#include "apps/import/outside_values.h"

namespace qta::imports {

DayNumber PERIODDATE(const GlOptionsRecord& options, std::string_view work_date) {
  return day_number(options.period_end_date(options.period_no(), work_date));
}

DayNumber FYSTART(const GlOptionsRecord& options, std::string_view work_date) {
  constexpr int years_in_a_century = 100;
  const int first_month = leading_number(options.period_ends.front());
  const int current_month = leading_number(options.period_ends.at(options.period_no() - 1));
  int year = leading_number(options.year(work_date));
  // A current month before the first one means that the fiscal year began in the previous calendar
  // year. With first month 7, current month 3 and year 0, (0 + 100 - 1) % 100 gives 99, so the
  // year starts on 1 July 99.
  if (current_month < first_month) year = (year + years_in_a_century - 1) % years_in_a_century;
  return day_number(year, first_month, 1);
}

int next_period(const GlOptionsRecord& options) {
  return options.period_no() >= leading_number(options.periods_in_year) ? 1 : options.period_no() + 1;
}

std::string LedgerRules::objection(const GlTransferRecord& line) const {
  if (!is_real_date(line.line_date)) return "*** DATE ERROR - NOT TRANSFERRED ***";
  if (!is_real_amount(line.line_amount)) return "*** AMOUNT ERROR - NOT TRANSFERRED ***";
  const int period = leading_number(line.line_period);
  const bool known_period = all_digits(line.line_period) && period >= 1 && period <= options.period_count();
  if (posts_to_line_period && !known_period) return "*** PERIOD ERROR - NOT TRANSFERRED ***";
  // The close sets this account to the period's income and folds none of its own activity, as entry knows.
  if (line.line_account == options.current_earnings_account())
    return "*** CURRENT EARNINGS - NOT TRANSFERRED ***";
  return "";
}

bool LedgerRules::moves(const GlTransferRecord& line) const {
  // A line dated on the period's last day stays; only a later one moves.
  return moves_post_dated && chronological(day_number(line.line_date)) > chronological(period_end);
}

bool LedgerRules::is_prior(const GlTransferRecord& line) const {
  // Periods are compared as text, which needs equal widths: 03 sorts before 11, but 9 would not.
  return marks_prior_periods && options.current_period.view() > line.line_period.view();
}

GlTransactionRecord LedgerRules::entry_of(const GlTransferRecord& line) const {
  GlTransactionRecord entry;
  entry.account_key = line.line_account;
  entry.description = line.line_description;
  entry.reference = is_prior(line) ? "JX-PPA" : line.line_reference.view();
  entry.source_code = is_prior(line) ? source::adjustment : source_code;
  // Refused lines are reported too, so a bad date must become a blank one here and not reach
  // day_number().
  entry.entry_date = is_real_date(line.line_date) ? day_number(line.line_date) : blank_date;
  entry.amount = line.line_amount;
  entry.posting_period = posts_to_line_period ? line.line_period : options.current_period;
  entry.entry_period = options.current_period;
  return entry;
}

bool LedgerRules::post(GlMasterRecord& account, const GlTransferRecord& line) const {
  // Where prior periods are only marked, the entry gets the adjustment source but the account is
  // still posted as current.
  if (posts_to_line_period && is_prior(line)) return PRIORADJUST(account, line);
  post_current(account, line.line_amount);
  return false;
}

bool LedgerRules::PRIORADJUST(GlMasterRecord& account, const GlTransferRecord& line) const {
  // A line dated on year_start itself belongs to this year.
  const bool before_this_year = chronological(year_start) > chronological(day_number(line.line_date));
  const PriorPeriod when{.period = leading_number(line.line_period),
                         .earlier_year = options.last_year_kept == 'Y' && before_this_year,
                         .current_period = options.period_no(),
                         .period_count = options.period_count()};
  return post_adjustment(account, options.is_balance_sheet_account(line.line_account), line.line_amount,
                         when);
}

}  // namespace qta::imports
