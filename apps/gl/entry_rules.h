#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "apps/common/gl_posting.h"

// The rules of transaction entry, apart from posting.

namespace qta::gl {

// Sources "9", "0", "B" and "N" reach beyond the current period's activity. They need the controller's
// password and a control report, and their lines cannot be deleted.
inline bool is_special_source(char source_code) { return contains("90BN", {&source_code, 1}); }

// What is wrong with the period chosen for a batch of source "9" or "0", if anything.
std::optional<std::string> objection_to_period(char source_code, const PriorPeriod& when);

// What "+" stands for: the number that the previous reference begins with, plus 1.
std::string next_reference(std::string_view previous);

// The sums of a session's lines.
struct LineTotals {
  int lines = 0;
  double debits = 0;
  double credits = 0;
  double account_hash = 0;

  void add(const GlTransactionRecord& line);
  double net() const { return debits + credits; }
};

struct EntryTotals : LineTotals {
  int counted_lines = 0;
  double transaction_total = 0;
  double adjustment_total = 0;

  void add(const GlTransactionRecord& line);
  double batch_total(char source_code) const {
    return source_code == source::adjustment ? adjustment_total : transaction_total;
  }
};

}  // namespace qta::gl
