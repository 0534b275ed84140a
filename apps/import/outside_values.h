#pragma once

#include <algorithm>
#include <cmath>

#include "support/day_number.h"
#include "support/fields.h"

// Transfer files come from other people's programs, so no value in them is taken on trust.

namespace qta::imports {

inline bool is_real_date(std::string_view text) { return !is_blank_date(text) && check_date(text) == 0; }

// A finite number that the books can hold to the cent.
inline bool is_real_amount(double amount) { return std::abs(amount) < 1e12; }

// An amount that rounds to a cent or more.
inline bool is_significant(double amount) { return std::abs(amount) > 0.009; }

template <std::size_t Width>
Text<Width> zeros_as_blanks(Text<Width> text) {
  std::replace(text.span().begin(), text.span().end(), '\0', ' ');
  return text;
}

// Orders day numbers as a book-keeper reads their two-digit years: 00 to 49 follow 99. The blank date comes
// before all others.
inline int chronological(DayNumber day) {
  constexpr int days_in_a_century = 36525;
  return day < 0 && day != blank_date ? day + days_in_a_century : day;
}

}  // namespace qta::imports
