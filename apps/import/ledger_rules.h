#pragma once

#include "apps/common/gl_posting.h"
#include "records/gl_options.h"
#include "records/transfer_files.h"
#include "support/day_number.h"

// What a line of a transfer file means to the ledger. These rules touch no file.

namespace qta::imports {

// The options must have valid periods.
DayNumber PERIODDATE(const GlOptionsRecord& options, std::string_view work_date);
// The first day of the current fiscal year.
DayNumber FYSTART(const GlOptionsRecord& options, std::string_view work_date);
int next_period(const GlOptionsRecord& options);

// How one run treats its lines.
struct LedgerRules {
  GlOptionsRecord options;
  char source_code = ' ';
  bool moves_post_dated = false;
  bool marks_prior_periods = false;   // a line of an earlier period gets the source of an adjustment
  bool posts_to_line_period = false;  // and is posted as one
  DayNumber period_end = blank_date;
  DayNumber year_start = blank_date;

  // The report's words for a line that no ledger could take; empty for a sound one.
  std::string objection(const GlTransferRecord& line) const;
  bool moves(const GlTransferRecord& line) const;
  GlTransactionRecord entry_of(const GlTransferRecord& line) const;
  // Changes the line's account. True when the retained earnings must be adjusted too.
  [[nodiscard]] bool post(GlMasterRecord& account, const GlTransferRecord& line) const;

 private:
  bool is_prior(const GlTransferRecord& line) const;
  bool PRIORADJUST(GlMasterRecord& account, const GlTransferRecord& line) const;
};

}  // namespace qta::imports
