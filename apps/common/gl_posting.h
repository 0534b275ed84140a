#pragma once

#include "records/gl_records.h"

// What a line does to its account. These rules touch no file.

namespace qta {

// The earlier period that a line of source "9" or "0" belongs to.
struct PriorPeriod {
  int period = 1;
  bool earlier_year = false;  // "9": last fiscal year, not this one; "0": the previous year, not the last
  int current_period = 1;
  int period_count = 12;
};

// A line of the current period, from any source.
inline void post_current(GlMasterRecord& account, double amount) { account.current_activity += amount; }

// A prior-period adjustment. True when it falls into the income of a year that has been closed, so that
// adjust_retained_earnings must follow.
[[nodiscard]] bool post_adjustment(GlMasterRecord& account, bool balance_sheet, double amount,
                                   const PriorPeriod& when);
void adjust_retained_earnings(GlMasterRecord& retained_earnings, double amount, int current_period);

// A line as transaction entry posts it, by its source. The answer is that of post_adjustment. A source that
// cannot be entered throws RuntimeError 39.
[[nodiscard]] bool post_entry(GlMasterRecord& account, bool balance_sheet, char source_code, double amount,
                              const PriorPeriod& when);

// Source "0" only records a figure for comparison: it is neither counted nor part of the balance.
inline bool is_counted(const GlTransactionRecord& line) { return line.source_code != source::prior_amounts; }

}  // namespace qta
