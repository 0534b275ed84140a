/*
 * Applies the close of a period to the options, the accounts, the repeating lines and the budgets,
 * all in memory. An AccountCloser reads its period from the options before options_after_close
 * moves them on. It must see the accounts through close() first, because the two finish methods
 * use the income gathered there.
 */
#include "apps/gl/closing_rules.h"

namespace qta::gl {

GlOptionsRecord options_after_close(GlOptionsRecord options, std::string_view work_date) {
  const int closed = options.period_no();
  // With 12 periods, closing 12 leads to 1 and closing 5 leads to 6.
  const int period = is_year_end(options) ? 1 : closed + 1;
  // Both dates have the same year here, so their texts sort by month and day.
  if (options.period_end_date(period, work_date) < options.period_end_date(closed, work_date) ||
      (period == 1 && closed == 1)) {
    // The year rises when the new period ends earlier in the calendar than the closed one, as
    // January after December, which need not be at the fiscal year end. With a single period both
    // dates are equal, hence the second test.
    options.fiscal_year = two_digits(leading_number(options.year(work_date)) + 1);
  }
  options.current_period = two_digits(period);
  options.gl_generation = two_digits(std::max(leading_number(options.gl_generation), 0) + 1);
  return options;
}

AccountCloser::AccountCloser(const GlOptionsRecord& options)
    : period_(options.period_no()),
      year_end_(is_year_end(options)),
      income_from_(options.income_from()),
      current_earnings_(options.current_earnings_account()) {}

void AccountCloser::close(GlMasterRecord& account) {
  if (!account.takes_postings() || account.account_key == current_earnings_) return;
  const bool is_income = leading_number(account.account_key) >= income_from_;
  // Taken before the activity fields are cleared below, since the later steps need the old ending
  // balance.
  const double new_balance = account.ending_balance();

  account.last_year[period_] = account.this_year[period_];
  // Income accounts record the period's movement, the others their balance at its end.
  account.this_year[period_] =
      is_income ? account.current_activity + account.noncurrent_activity : new_balance;
  if (is_income) {
    period_income_ += account.current_activity;
    year_income_ += new_balance;
  }
  account.balance = new_balance;
  account.current_activity = 0;
  account.noncurrent_activity = 0;
  account.prior_adjustments = 0;

  if (!year_end_) return;
  account.prior_year_balance = account.year_end_balance;
  account.year_end_balance = new_balance;
  // The year's income leaves the income accounts here and reaches retained earnings through
  // year_income_. Ending balances of -500 and 300 add -200 there.
  if (is_income) account.balance = 0;
}

void AccountCloser::finish_current_earnings(GlMasterRecord& account) const {
  account.this_year[period_] = period_income_;
}

void AccountCloser::finish_retained_earnings(GlMasterRecord& account) const {
  if (year_end_) account.balance += year_income_;
}

bool generates_repeating_entries(const GlOptionsRecord& options) {
  // With 13 periods and closing_period 'Y', this is false just while period_no is 12.
  return options.closing_period != 'Y' || options.period_no() != options.period_count() - 1;
}

GlTransactionRecord generated_line(GlTransactionRecord line, DayNumber date, std::string_view new_period) {
  line.entry_date = date;
  line.posting_period = new_period;
  line.entry_period = new_period;
  if (line.source_code == source::reversing) {
    line.source_code = source::reversal;
    line.amount = -line.amount;
  }
  return line;
}

bool start_next_budget(GlBudgetRecord& budget) {
  // Compares bytes, not sums, so a budget of 100 and -100 still counts as one.
  if (bytes_of(budget.budget_next_year) == bytes_of(PeriodFigures{})) return false;
  budget.budget_this_year = budget.budget_next_year;
  budget.budget_next_year = {};
  budget.budget_total = budget.budget_this_year.sum();
  return true;
}

}  // namespace qta::gl
