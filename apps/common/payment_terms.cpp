#include "apps/common/payment_terms.h"

#include <algorithm>

namespace qta {
namespace {

// The terms are worked out on calendar dates: day numbers of two-digit years start again after year 99.
int order_of(const CalendarDate& date) { return (date.year * 12 + date.month) * 32 + date.day; }

// Terms count every year whose two digits divide by 4 as a leap year, 2000 and 1900 alike, as the day
// numbers of two-digit years do.
int february_length(int year) { return year % 4 == 0 ? 29 : 28; }

// Only a day that the terms name is held to a short February; a date that keeps its own day keeps it even
// where the month has fewer days, and its number then runs on into the month after.
CalendarDate on_day(CalendarDate date, int day, bool next_month) {
  constexpr int february = 2;
  if (next_month && ++date.month > 12) date = {date.year + 1, 1, date.day};
  if (day == 0) return date;
  date.day = date.month == february ? std::min(day, february_length(date.year)) : day;
  return date;
}

DayNumber as_typed(const CalendarDate& date) { return day_number(date.year % 100, date.month, date.day); }

}  // namespace

TermsFault fault_of(const MonthlyTerms& terms) {
  for (int day : {terms.discount_day, terms.due_day}) {
    if (day < 0 || day > last_terms_day) return TermsFault::day_out_of_range;
  }
  if (terms.discount_day == 0 && terms.discount_next_month) return TermsFault::discount_month_without_day;
  if (terms.discount_day != 0 && terms.due_day == 0) return TermsFault::discount_without_due_day;
  if (terms.due_day == 0 && terms.due_next_month) return TermsFault::due_month_without_day;
  return TermsFault::none;
}

TermsDates TERMDATES(DayNumber invoice_date, const MonthlyTerms& terms) {
  if (fault_of(terms) != TermsFault::none || invoice_date == blank_date) return {};
  if (terms.due_day == 0) return {invoice_date, invoice_date};

  const CalendarDate invoice = calendar_date(invoice_date);
  CalendarDate discount = on_day(invoice, terms.discount_day, terms.discount_next_month);
  if (terms.discount_day != 0 && order_of(discount) <= order_of(invoice)) {
    discount = on_day(invoice, terms.discount_day, true);
  }
  CalendarDate due = on_day(invoice, terms.due_day, terms.due_next_month);
  while (order_of(due) <= order_of(discount)) due = on_day(due, terms.due_day, true);
  return {terms.discount_day == 0 ? invoice_date : as_typed(discount), as_typed(due)};
}

DayNumber DATEONDAY(DayNumber date, int day, bool next_month) {
  return date == blank_date ? blank_date : as_typed(on_day(calendar_date(date), day, next_month));
}

}  // namespace qta
