/*
 * Adds and sums figures by period, forms account keys and keeps the control record's line counts
 * and balance.
 */
#include "records/gl_records.h"

namespace qta {

void PeriodFigures::add(int first, int last, double amount) {
  for (int period = first; period <= last; ++period) (*this)[period] += amount;
}

void PeriodFigures::add(const PeriodFigures& other) {
  for (int period = 1; period <= most_periods; ++period) (*this)[period] += other[period];
}

double PeriodFigures::sum(int first, int last) const {
  double total = 0;
  for (int period = first; period <= last; ++period) total += (*this)[period];
  return total;
}

// Pads with blanks on the left, so 1200 becomes "  1200" and keys of up to six digits sort as text
// in number order.
std::string account_key_of(int account_number) { return right_aligned(std::to_string(account_number), 6); }

void GlControlRecord::count_lines(int lines, double amount) {
  file_line_count += static_cast<float>(lines);
  period_line_count += static_cast<float>(lines);
  system_balance += amount;
}

}  // namespace qta
