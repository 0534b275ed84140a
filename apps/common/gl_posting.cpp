/*
 * Applies the amount of one ledger line to the account record in memory; the caller writes the
 * record back. The source code picks the field that changes, and adjustments to earlier periods
 * also depend on the kind of account. Balance-sheet accounts carry an amount forward through the
 * later periods, while income accounts change in one period only.
 */
#include "apps/common/gl_posting.h"

#include "runtime/runtime_error.h"

namespace qta {
namespace {

constexpr int unknown_source_error = 39;

// A balance is changed in every period from the adjusted one on. The slots of `this_year` from the current
// period on still hold last year, whose earlier periods have already moved to `last_year`.
void adjust_balances(GlMasterRecord& account, double amount, const PriorPeriod& when) {
  const int closed = when.current_period - 1;
  // In period 5, an adjustment to period 3 of this year changes periods 3 and 4.
  if (!when.earlier_year) {
    account.this_year.add(when.period, closed, amount);
  } else if (when.period > when.current_period) {
    // In period 5 of 12, an adjustment to last year's period 10 changes slots 10 to 12, still last
    // year's, and this year's 1 to 4. For last year's period 3 the other branch changes all 12
    // slots here and 3 to 4 of last_year.
    account.this_year.add(1, closed, amount);
    account.this_year.add(when.period, when.period_count, amount);
  } else {
    account.this_year.add(1, when.period_count, amount);
    account.last_year.add(when.period, closed, amount);
  }
}

}  // namespace

bool post_adjustment(GlMasterRecord& account, bool balance_sheet, double amount, const PriorPeriod& when) {
  // This path leaves prior_adjustments alone; the amount reaches the balance through retained
  // earnings instead.
  if (!balance_sheet && when.earlier_year) {
    (when.period >= when.current_period ? account.this_year : account.last_year)[when.period] += amount;
    return true;
  }
  if (balance_sheet) {
    adjust_balances(account, amount, when);
  } else {
    account.this_year[when.period] += amount;
  }
  account.prior_adjustments += amount;
  return false;
}

void adjust_retained_earnings(GlMasterRecord& retained_earnings, double amount, int current_period) {
  retained_earnings.this_year.add(1, current_period - 1, amount);
  retained_earnings.balance += amount;
}

bool post_entry(GlMasterRecord& account, bool balance_sheet, char source_code, double amount,
                const PriorPeriod& when) {
  if (source_code == source::adjustment) return post_adjustment(account, balance_sheet, amount, when);
  // The figure replaces the slot rather than adding to it, so a second entry for the same period
  // overwrites the first.
  if (source_code == source::prior_amounts) {
    (when.earlier_year ? account.last_year : account.this_year)[when.period] = amount;
  } else if (source_code == source::beginning_balance || source_code == source::non_current) {
    account.noncurrent_activity += amount;
  } else if (source_code >= '1' && source_code <= source::reversing) {
    post_current(account, amount);
  } else {
    throw RuntimeError(unknown_source_error, std::string("Cannot post a line of source ") + source_code);
  }
  return false;
}

}  // namespace qta
