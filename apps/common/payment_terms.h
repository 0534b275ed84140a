#pragma once

#include "support/day_number.h"

// Payment terms that name days of the month: "2% until the 10th, due on the 30th".

namespace qta {

inline constexpr int last_terms_day = 30;

// A day of 0 is none.
struct MonthlyTerms {
  int discount_day = 0;
  bool discount_next_month = false;
  int due_day = 0;
  bool due_next_month = false;
};

enum class TermsFault {
  none,
  day_out_of_range,
  discount_month_without_day,
  discount_without_due_day,
  due_month_without_day
};

// The first thing that makes the terms inconsistent.
TermsFault fault_of(const MonthlyTerms& terms);

struct TermsDates {
  DayNumber discount = blank_date;
  DayNumber due = blank_date;

  bool operator==(const TermsDates&) const = default;
};

// Both dates are blank when the terms are inconsistent. Otherwise a discount day lies after the invoice, a
// due day after the discount date, and a day of 0 gives the invoice's own date.
TermsDates TERMDATES(DayNumber invoice_date, const MonthlyTerms& terms);

// That day (0: the date's own) of the date's month or of the next. A named day beyond February's end is
// February's last; a day beyond another month's end, such as the 31st kept into April, runs on into the next.
DayNumber DATEONDAY(DayNumber date, int day, bool next_month);

}  // namespace qta
