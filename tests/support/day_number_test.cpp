/*
 * Checks the count of days from 1 January 1950, its way back to text in three orders of date, and
 * where check_date finds a fault. Text has two-digit years, read as 1900 to 1999, while the count
 * runs on into the next century. So 01/01/00 is read as -18263, but 18262 is written the same way.
 */
#include "support/day_number.h"

#include <gtest/gtest.h>

namespace qta {
namespace {

TEST(DayNumber, CountsFrom1950) {
  // 02/29/52 is two years of 365 days, 31 days of January and 28 more: 789. A blank date has the
  // number -32768.
  const std::pair<const char*, int> cases[] = {{"01/01/50", 0},     {"12/31/49", -1},
                                               {"02/29/52", 789},   {"01/01/00", -18263},
                                               {"12/31/99", 18261}, {"  /  /  ", -32768}};
  for (auto [text, number] : cases) {
    EXPECT_EQ(day_number(text), number) << text;
    EXPECT_EQ(date_text(static_cast<DayNumber>(number)), text);
  }
  EXPECT_EQ(day_number("29/02/52", DateOrder::day_month_year), 789);
  EXPECT_EQ(date_text(789, DateOrder::year_month_day), "52/02/29");
}

TEST(DayNumber, CountsOnPastTheCenturyForTheClock) {
  EXPECT_EQ(day_number(DateTime{2000, 1, 1}), 18262);
  EXPECT_EQ(date_text(18262), "01/01/00");
  // The counter is an int, so it can pass 32767 and end the loop.
  for (int number = -18263; number <= 32767; ++number) {
    ASSERT_EQ(day_number(calendar_date(static_cast<DayNumber>(number))), number);
  }
}

TEST(DayNumber, CheckPointsAtTheBadPart) {
  using enum DateOrder;
  // Positions count characters from 1, and 0 means a good or blank date. In 02/30/91 the day
  // starts at 4, in 91/02/29 at 7; in "04/1 /91" the blank digit itself is at 5.
  const std::tuple<const char*, DateOrder, int> cases[] = {
      {"12-31-89", month_day_year, 0}, {"  -  -  ", month_day_year, 0}, {"13/01/91", month_day_year, 1},
      {"02/30/91", month_day_year, 4}, {"02/29/00", month_day_year, 4}, {"04/31/91", month_day_year, 4},
      {"04/1 /91", month_day_year, 5}, {"04.11.91", month_day_year, 1}, {"31/12/89", day_month_year, 0},
      {"12/31/89", day_month_year, 4}, {"00/12/89", day_month_year, 1}, {"91/02/29", year_month_day, 7}};
  for (auto [text, order, position] : cases) EXPECT_EQ(check_date(text, order), position) << text;
}

}  // namespace
}  // namespace qta
