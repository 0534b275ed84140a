#pragma once

#include <string>
#include <string_view>

#include "runtime/runtime.h"
#include "support/day_number.h"

// Screens and reports write a date in the station's order, and so do these routines. A date that is kept
// as text (the working date, a period's end, a transfer file's dates) is always month/day/year, whatever
// the station: convert it with day_number() and date_text().

namespace qta {

// The clock's count, which goes on past 1999 while a typed date does not: it only fills the date field of
// the title screen, whose text becomes the working date. A record takes the working date (work_day), so
// that a day has the same number however it came in.
DayNumber rt_today(Runtime& rt);
DayNumber rt_datenum(Runtime& rt, std::string_view text);
std::string rt_datetext(Runtime& rt, DayNumber number);

// A date that is kept as text, as this station writes it. What is no date comes back unchanged.
std::string shown_date(Runtime& rt, std::string_view month_day_year);

inline DayNumber work_day(const Runtime& rt) { return day_number(rt.common.work_date); }

}  // namespace qta
