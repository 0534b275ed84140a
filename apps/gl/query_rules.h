#pragma once

#include "records/gl_options.h"
#include "records/gl_records.h"

namespace qta::gl {

// The periods whose lines a query shows.
struct Span {
  enum class Kind { current_period = 1, year_to_date, range };

  Kind kind = Kind::current_period;
  int current = 1;
  int beginning = 1;
  int ending = 1;

  // Never a line that was entered for a period of last year.
  bool holds(const GlTransactionRecord& line) const;
};

// The account's balance before the span. `earlier_lines` is the sum of its lines of this year's closed
// periods.
double opening_balance(const GlMasterRecord& account, const Span& span, const GlOptionsRecord& options,
                       double earlier_lines);

}  // namespace qta::gl
