#pragma once

#include <string>
#include <string_view>

#include "records/gl_options.h"
#include "records/gl_records.h"
#include "support/day_number.h"

// What closing a period does to the records. These rules touch no file.

namespace qta::gl {

inline bool is_year_end(const GlOptionsRecord& options) {
  return options.period_no() == options.period_count();
}

// The options as they are after the close: the next period and generation, and perhaps the next year.
GlOptionsRecord options_after_close(GlOptionsRecord options, std::string_view work_date);

// Folds the current period's activity into one account after another, and gathers the income on the way.
class AccountCloser {
 public:
  explicit AccountCloser(const GlOptionsRecord& options);

  // Leaves all but the accounts that take postings as they are, and the current-earnings account too.
  void close(GlMasterRecord& account);

  // After all accounts have been closed.
  void finish_current_earnings(GlMasterRecord& account) const;
  void finish_retained_earnings(GlMasterRecord& account) const;

 private:
  int period_;
  bool year_end_;
  int income_from_;
  std::string current_earnings_;
  double period_income_ = 0;
  double year_income_ = 0;
};

// The extra closing period gets no repeating entries.
bool generates_repeating_entries(const GlOptionsRecord& options);

// The line that a repeating or reversing entry puts into the new period.
GlTransactionRecord generated_line(GlTransactionRecord repeating, DayNumber date,
                                   std::string_view new_period);

// At the end of the year, next year's budget becomes this year's. False when there is none, and nothing
// changed.
bool start_next_budget(GlBudgetRecord& budget);

}  // namespace qta::gl
