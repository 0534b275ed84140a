/*
 * Leaves date conversion to the driver, and puts dates kept as month/day/year text into the
 * station's order.
 */
#include "runtime/dates.h"

#include "driver/services.h"

namespace qta {

DayNumber rt_today(Runtime& rt) { return rt.driver().dsv_today(); }

DayNumber rt_datenum(Runtime& rt, std::string_view text) { return rt.driver().dsv_datecvt(text); }

std::string rt_datetext(Runtime& rt, DayNumber number) { return rt.driver().dsv_datecvt(number); }

std::string shown_date(Runtime& rt, std::string_view month_day_year) {
  const DayNumber number = day_number(month_day_year);
  // Only text that survives the round trip through a day number is converted.
  return date_text(number) == month_day_year ? rt_datetext(rt, number) : std::string(month_day_year);
}

}  // namespace qta
