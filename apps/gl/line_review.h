#pragma once

#include <functional>

#include "apps/gl/deletion_marks.h"
#include "runtime/report.h"

// What deleting transactions and editing repeating ones have in common.

namespace qta::gl {

inline const std::string review_columns =
    "[M0502KL]SOURCE.REFERENCE..DATE...DESCRIPTION..................AMOUNT....DELETE.<>";

// Goes through an account's lines, one to a row, with a question for each.
struct LineReview {
  std::function<bool(const GlTransactionRecord&)> offers;
  // False for an exit key.
  std::function<bool(LineRow&, int row)> ask_about;
  // Asked after an exit key and when the screen is full.
  std::function<bool()> goes_on;

  void run(const Table<GlTransactionRecord>& file, const std::string& account_key) const;
};

// The heading of both control reports, and a line up to its amount.
void print_review_heading(Report& report, std::string_view amount_columns);
Line review_line(Runtime& rt, const GlTransactionRecord& line);

}  // namespace qta::gl
