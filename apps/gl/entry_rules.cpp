/*
 * Checks the period of a prior-period batch, works out the next reference, and adds up the lines
 * of a session for its totals and its control report.
 */
#include "apps/gl/entry_rules.h"

#include "support/number_picture.h"

namespace qta::gl {
namespace {

const std::string must_be = "Invalid entry.  Period number must be ";

std::string must_lie_between(const std::string& first, const std::string& last) {
  return must_be + "between " + first + " and " + last + ".";
}

}  // namespace

// Prior amounts may go to any period of the year, the current one included.
std::optional<std::string> objection_to_period(char source_code, const PriorPeriod& when) {
  const int period = when.period;
  const int current = when.current_period;
  const std::string count = std::to_string(when.period_count);
  if (source_code == source::prior_amounts) {
    if (period >= 1 && period <= when.period_count) return std::nullopt;
    return must_lie_between("01", count);
  }

  // With 12 periods and 5 current, an earlier year allows 6 to 12 and this year 1 to 4.
  if (when.earlier_year ? period > current && period <= when.period_count : period >= 1 && period < current) {
    return std::nullopt;
  }
  if (when.earlier_year && when.period_count != current)
    return must_lie_between(two_digits(current + 1), count);
  if (period == current) return "Invalid entry.  Period number cannot be equal to current fiscal period.";
  if (when.earlier_year) return must_be + std::to_string(current) + ".";
  return current == 2 ? must_be + "01." : must_lie_between("01", two_digits(current - 1));
}

// "1042A" is followed by 1043: what comes after the number is dropped.
std::string next_reference(std::string_view previous) { return number_text(leading_decimal(previous) + 1); }

void LineTotals::add(const GlTransactionRecord& line) {
  ++lines;
  (line.amount > 0 ? debits : credits) += line.amount;
  // The sum of account numbers has no meaning as an amount; it shows up a line entered to the
  // wrong account.
  account_hash += leading_number(line.account_key);
}

void EntryTotals::add(const GlTransactionRecord& line) {
  // This add hides the base's and is not virtual. All lines reach the base sums, while those below
  // take just the counted ones.
  LineTotals::add(line);
  if (!is_counted(line)) return;
  ++counted_lines;
  (line.source_code == source::adjustment ? adjustment_total : transaction_total) += line.amount;
}

}  // namespace qta::gl
