/*
 * Converts between calendar dates, date texts and day numbers, in which 1 January 1950 is 0. Both
 * directions go through a count of days from 1 January 1900 and share one simplified leap-year
 * rule, so they must be changed together. Checking typed dates uses the true calendar rule
 * instead.
 */
#include "support/day_number.h"

#include <algorithm>
#include <array>

#include "support/text.h"

namespace qta {
namespace {

constexpr int base_year = 1900;
constexpr int days_before_1950 = 18263;
// One hundred years of 365 days and 25 leap days, with 1900 counted among them.
constexpr int days_in_century = 36525;
constexpr std::array<int, 12> month_lengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Where each part of a date text begins.
struct PartOffsets {
  std::size_t month, day, year;
};

PartOffsets offsets_for(DateOrder order) {
  switch (order) {
    case DateOrder::day_month_year: return {.month = 3, .day = 0, .year = 6};
    case DateOrder::year_month_day: return {.month = 3, .day = 6, .year = 0};
    default: return {.month = 0, .day = 3, .year = 6};
  }
}

// Two-digit years belong to the 1900s: 50 becomes 1950 and 5 becomes 1905.
int full_year(int year) { return year < 100 ? base_year + year : year; }

// The count takes every fourth year from 1900 as a leap year, 1900 included.
int days_before_year(int years) { return 365 * years + (years + 3) / 4; }
int counted_month_length(int years, int month) {
  return month == 2 && years % 4 == 0 ? 29 : month_lengths.at(month - 1);
}

CalendarDate read_parts(std::string_view text, DateOrder order) {
  const PartOffsets at = offsets_for(order);
  const auto part = [text](std::size_t offset) {
    // Two digits, as nearly every date has them, need no parsing.
    if (offset + 2 <= text.size() && is_digit(text[offset]) && is_digit(text[offset + 1]))
      return (text[offset] - '0') * 10 + (text[offset + 1] - '0');
    // Parts that are missing or negative count as 0, so the caller gets numbers for any text and
    // must check their range.
    return std::max(leading_number(slice(text, offset, 2)), 0);
  };
  return {base_year + part(at.year), part(at.month), part(at.day)};
}

bool is_separator(char character) { return character == '/' || character == '-'; }

}  // namespace

DayNumber day_number(int year, int month, int day) {
  const int years = full_year(year) - base_year;
  int days = days_before_year(years) + day - 1;
  // Neither month nor day is checked. Months above 12 count as 13, which keeps the table index in
  // range, and a day too large runs on: 30 February 1950 gives 60, the same as 2 March.
  for (int earlier = 1; earlier < std::min(month, 13); ++earlier)
    days += counted_month_length(years, earlier);
  return static_cast<DayNumber>(days - days_before_1950);
}

DayNumber day_number(std::string_view text, DateOrder order) {
  text = text.substr(0, date_text_length);
  if (std::none_of(text.begin(), text.end(), is_digit)) return blank_date;
  return day_number(read_parts(text, order));
}

CalendarDate calendar_date(DayNumber number) {
  // The cast keeps the count within 0 to 65535, which reaches into 2079.
  int days = static_cast<std::uint16_t>(number + days_before_1950);
  const int century = days < days_in_century ? base_year : base_year + 100;
  // 2000 is a leap year, as 1900 is in this count, so the same formulas serve both centuries.
  if (days >= days_in_century) days -= days_in_century;

  // This divides by 365.25 in whole numbers and is exact at the turn of the year: day 365, the
  // last of 1900, gives 0 and day 366 gives 1.
  const int years = days * 100 / days_in_century;
  days -= days_before_year(years);
  int month = 1;
  // For number 59 the year leaves 59 days; January takes 31 and February 28, which gives 1 March
  // 1950.
  for (; month < 12 && days >= counted_month_length(years, month); ++month) {
    days -= counted_month_length(years, month);
  }
  return {century + years, month, days + 1};
}

std::string date_text(DayNumber number, DateOrder order) {
  std::string text(blank_date_text);
  if (number == blank_date) return text;
  const CalendarDate date = calendar_date(number);
  const PartOffsets at = offsets_for(order);
  text.replace(at.month, 2, two_digits(date.month));
  text.replace(at.day, 2, two_digits(date.day));
  text.replace(at.year, 2, two_digits(date.year));
  return text;
}

int days_in_month(int year, int month) {
  if (month < 1 || month > 12) return 0;
  year = full_year(year);
  // Here 1900 has 28 days in February, unlike in counted_month_length.
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return month == 2 && leap ? 29 : month_lengths.at(month - 1);
}

bool is_blank_date(std::string_view text) { return text == blank_date_text || text == "  -  -  "; }

// Returns 0 for a valid or blank date, otherwise the position, counted from 1, where the mistake
// is. In month-day-year order "02/30/50" gives 4, the start of the day.
int check_date(std::string_view text, DateOrder order) {
  const std::string date = padded(text, date_text_length);
  if (is_blank_date(date)) return 0;
  if (!is_separator(date[2]) || !is_separator(date[5])) return 1;
  for (int index : {0, 1, 3, 4, 6, 7}) {
    if (!is_digit(date[index])) return index + 1;
  }

  const PartOffsets at = offsets_for(order);
  const CalendarDate parts = read_parts(date, order);
  // The month comes first, because days_in_month gives 0 for a bad one and the day would be
  // blamed.
  if (parts.month < 1 || parts.month > 12) return static_cast<int>(at.month) + 1;
  if (parts.day < 1 || parts.day > days_in_month(parts.year, parts.month))
    return static_cast<int>(at.day) + 1;
  return 0;
}

}  // namespace qta
