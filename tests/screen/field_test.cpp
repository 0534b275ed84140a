/*
 * Types scripted keys into form fields and checks what is stored, shown and refused. The two
 * tables of cases add {Enter} to their keys, run them through fill() and then read the bound
 * variable. new_bells() counts from its previous call, so each case collects its own bells. Later
 * tests cover rounding, conversion to the bound type, dates that must keep their number, and
 * hidden passwords.
 */
#include <cmath>

#include "support/day_number.h"
#include "tests/screen/screen_fixture.h"

namespace qta::test {
namespace {

using Field = ScreenTest;

struct Typing {
  const char* field;
  const char* before;
  const char* keys;
  const char* after;
  int bells = 0;
};

TEST_F(Field, TextsAndDatesAreEditedLeftToRight) {
  // Length 00 takes the length from the variable. A full field refuses the next letter with a
  // bell, yet {End}d may replace the last one. {Backspace} at the left edge deletes under the
  // cursor, turning abcde into bcde. An impossible date holds {Enter} back: 02/30/91 rings, and
  // the 28 typed next replaces the day.
  const Typing cases[] = {
      {"<A010105>", "     ", "ab c", "ab c "},
      {"<C010105>", "     ", "ab1", "AB1  "},
      {"<c010100>", "   ", "ab", "ab "},
      {"<A010103>", "xyz", "abcd", "abc", 1},
      {"<A010103>", "   ", "abc{End}d", "abd"},
      {"<A010103>", "   ", "abc{Backspace}d", "abd"},
      {"<A010105>", "     ", "a[<b{F5}", "ab   ", 3},
      {"<A010105>", "abcde", "{Backspace}", "bcde "},
      {"<A010105>", "abcde", "{Right*2}{Backspace}{Del}", "ade  "},
      {"<A010105>", "abcde", "{Right}{Ins}XY{Ins}Z", "aXYZc"},
      {"<A010103>", "abc", "{Left}{End}{Right}{Home}x", "xbc", 2},
      {"<A010105>", "abcde", "{End}{F9}x", "x    "},
      {"<Y010199>", "Y", "n", "N"},
      {"<Y010101>", "N", "x{Enter}y", "Y", 1},
      {"<D010100>", "        ", "1231897", "12/31/89", 1},
      {"<D010108>", "        ", "{Enter}a010291", "01/02/91", 2},
      {"<D010108>", "        ", "023091{Enter}28", "02/28/91", 1},
      {"<D010108>", "12/31/89", "{Del}{Enter}{Home}01", "01/31/89", 1},
      {"<B010108>", "12/31/89", "{F9}", "  /  /  "},
  };
  for (const Typing& each : cases) {
    SCOPED_TRACE(each.keys);
    std::string text = each.before;
    fill(std::string(each.keys) + "{Enter}", each.field, {text});
    EXPECT_EQ(text, each.after);
    EXPECT_EQ(new_bells(), each.bells);
  }
}

TEST_F(Field, NumbersAreEditedAsOnACalculator) {
  // The first digit starts a new number, but a leading point keeps the whole part, so 98.76
  // becomes 98.50. A second point goes back to the whole part: in 12.5 {Backspace} then takes the
  // 2 and leaves 1.50. The sign goes last, so -5 shows -0.00 after one {Backspace} and 0.00 after
  // two.
  const Typing cases[] = {
      {"<Q010107>", "0", "12.5", "  12.50"},
      {"<Q010107>", "0", "12.5.{Backspace}", "   1.50"},
      {"<Q010107>", "98.76", "5", "   5.00"},
      {"<Q010107>", "98.76", ".5", "  98.50"},
      {"<Q010107>", "98.76", "{Backspace}1", "  91.76"},
      {"<Q010107>", "0", ".1234", "   0.12"},
      {"<Q010107>", "0", ".12{Backspace*2}3", "   0.30"},
      {"<Q010107>", "0", ".1..2", "   0.12"},
      {"<Q010107>", "7", "-", "  -0.00"},
      {"<Q010107>", "0", "-5{Backspace}", "  -0.00"},
      {"<Q010107>", "0", "-5{Backspace*2}", "   0.00"},
      {"<Q010107>", "0", "5-{Left}x", "   5.00", 3},
      {"<Q010107>", "0", "12.3{F9}4", "   4.00"},
      {"<O010105>", "0", "-0123450", "-1234", 1},
      {"<O010105>", "0", "+1234{Enter}7", "    7", 1},
      {"<N010103>", "0", "-.1234", "123", 3},
  };
  for (const Typing& each : cases) {
    SCOPED_TRACE(each.keys);
    double number = std::stod(each.before);
    fill(std::string(each.keys) + "{Enter}", std::string("[C]") + each.field, {number});
    EXPECT_EQ(station.row(form_top), each.after);
    EXPECT_EQ(number, std::stod(each.after));
    // Zero and minus zero compare equal, so the check above would let a stored -0.0 pass; the sign
    // bit tells them apart.
    EXPECT_FALSE(number == 0 && std::signbit(number));
    EXPECT_EQ(new_bells(), each.bells);
  }
}

TEST_F(Field, ShowsAmountsRoundedHalfAwayFromZeroAndLeavesThemAlone) {
  // In binary, 1.005 and 2.675 lie just below the half, so rounding the stored value plainly would
  // show 1.00 and -2.67.
  const std::pair<double, const char*> cases[] = {{1.005, "          1.01"},
                                                  {-2.675, "         -2.68"},
                                                  {-0.004, "          0.00"},
                                                  {99999999999.99, "99999999999.99"}};
  for (auto [value, shown] : cases) {
    double number = value;
    EXPECT_EQ(fill("", "<Q010114!", {number}), FormResult{});
    EXPECT_EQ(station.row(form_top), shown);
    EXPECT_EQ(number, value);
  }
}

TEST_F(Field, ConvertsToWhateverIsBound) {
  struct {
    Text<3> name;
    Int16 due;
    Single rate;
    Int16 taxable;
  } record;
  int count = 0;
  bool accept = false;
  DayNumber paid = 789;
  // Day 0 is 01/01/50, so 02/29/52 is 365 + 365 + 31 + 28 = 789. The same y becomes -1 in an Int16
  // and true in a bool, and {F9} empties the last date to blank_date.
  const FormResult result = fill("abc{Tab}022952{Tab}1.25{Tab}y{Tab}123456{Tab}y{Tab}{F9}{Ctrl-Enter}",
                                 "<C010103D020108Q!030106Y040101N050106Y060101B070108>",
                                 {record.name, record.due, record.rate, record.taxable, count, accept, paid});
  EXPECT_EQ(result.code, form_result::changed);
  EXPECT_EQ(record.name.str(), "ABC");
  EXPECT_EQ(record.due.value(), 789);
  EXPECT_EQ(record.rate.value(), 1.25F);
  EXPECT_EQ(record.taxable.value(), -1);
  EXPECT_EQ(count, 123456);
  EXPECT_TRUE(accept);
  EXPECT_EQ(paid, blank_date);
}

TEST_F(Field, StoresNothingThatItsVariableCannotMean) {
  std::int16_t small = 7;
  // 99999 fits the five places but exceeds 32767, the largest 16-bit value, so {Enter} rings and
  // {Esc} has to end the form.
  fill("99999{Enter}{Esc}", "<N010105>", {small});
  EXPECT_EQ(new_bells(), 1);
  EXPECT_EQ(small, 7);

  DayNumber date = 789;
  EXPECT_TRUE(fill("13{Esc}", "<D010108>", {date}).cancelled());
  EXPECT_EQ(date, 789);

  // Read day first, this is 31 December 1949, one day before day 0.
  station.machine.date_order = DateOrder::day_month_year;
  fill("311249{Enter}", "<D010108>", {date});
  EXPECT_EQ(date, -1);
}

TEST_F(Field, ADateLeftAsItWasShownKeepsItsNumber) {
  // The clock counts on past 1999, while the text that it shows reads back as 19yy.
  const DayNumber clock_day = day_number(DateTime{2026, 12, 29});
  for (DayNumber date : {clock_day, day_number("12/29/26"), blank_date}) {
    const DayNumber before = date;
    EXPECT_EQ(fill("{Enter}", "<B010108>", {date}).code, form_result::unchanged) << before;
    EXPECT_EQ(date, before);
  }

  // Retyping the digits that were shown counts as no change and keeps the 2026 number; other
  // digits are read as a date in 1926.
  DayNumber date = clock_day;
  EXPECT_EQ(fill("{F9}122926{Enter}", "<D010108>", {date}).code, form_result::unchanged);
  EXPECT_EQ(date, clock_day);
  EXPECT_EQ(fill("{F9}122826{Enter}", "<D010108>", {date}).code, form_result::changed);
  EXPECT_EQ(date, day_number("12/28/26"));
}

TEST_F(Field, PasswordsNeverReachTheConsole) {
  std::string typed = blanks(8);
  // Reads the characters in the cells whatever their colours, so letters hidden only by colour
  // would be found.
  script.type("secret").then([&] { EXPECT_EQ(characters_of_row(form_top), ""); });
  fill("{Enter}", "<I010108>", {typed});
  EXPECT_EQ(typed, "secret  ");

  Text<8> stored("OLD");
  fill("", "<M010108!", {stored});
  EXPECT_EQ(characters_of_row(form_top), "***");
  script.type("newer").then([&] { EXPECT_EQ(characters_of_row(form_top), "*****"); });
  fill("{Enter}", "<M010108>", {stored});
  EXPECT_EQ(stored.trimmed(), "NEWER");
}

}  // namespace
}  // namespace qta::test
