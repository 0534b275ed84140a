#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

// Dates as records hold them: a count of days, with day 0 on 1 January 1950.
//
// A date text has a two-digit year, which is read as 19yy. The clock's dates from 2000 on count on from
// 18262 and are shown as 00 onward, so such a day and its own text give different numbers. Stored files
// rely on both.

namespace qta {

using DayNumber = std::int16_t;

inline constexpr DayNumber blank_date = -32768;
inline constexpr std::string_view blank_date_text = "  /  /  ";
inline constexpr int date_text_length = 8;

// The year has four digits; month and day count from 1.
struct CalendarDate {
  int year = 1950;
  int month = 1;
  int day = 1;

  bool operator==(const CalendarDate&) const = default;
};

// A year below 100 is 19yy. A day beyond the month's end runs on into the next month.
DayNumber day_number(int year, int month, int day);
inline DayNumber day_number(const CalendarDate& date) { return day_number(date.year, date.month, date.day); }
inline DayNumber day_number(const DateTime& time) { return day_number(time.year, time.month, time.day); }
// The first eight characters count. Text without a digit is the blank date; other text should have passed
// check_date.
DayNumber day_number(std::string_view text, DateOrder order = DateOrder::month_day_year);

// Not meaningful for the blank date.
CalendarDate calendar_date(DayNumber number);
// Eight characters, such as "12/31/89".
std::string date_text(DayNumber number, DateOrder order = DateOrder::month_day_year);

// By the true calendar, in which 1900 is no leap year. A year below 100 is 19yy.
int days_in_month(int year, int month);

// 0 for a valid or blank date, else the position (from 1) of the part that is wrong.
int check_date(std::string_view text, DateOrder order = DateOrder::month_day_year);
bool is_blank_date(std::string_view text);

}  // namespace qta
