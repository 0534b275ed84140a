/*
 * Checks rounding, the filling of number pictures, the reading and writing of plain numbers, and
 * the tabbing of a print line, each against exact results.
 */
#include "support/number_picture.h"

#include <gtest/gtest.h>

#include "support/rounding.h"

namespace qta {
namespace {

TEST(Rounding, TakesHalvesAwayFromZero) {
  // 2.125 is exact in binary, so this is a true half.
  EXPECT_EQ(ROUNDNUM(2.125, 2), 2.13);
  EXPECT_EQ(ROUNDNUM(-2.125, 2), -2.13);
  EXPECT_EQ(ROUNDNUM(2.344, 2), 2.34);
  EXPECT_EQ(FNCENTS(-12.5), -1250);
}

TEST(NumberPicture, FillsThePlaces) {
  const struct {
    const char* picture;
    double value;
    const char* text;
  } cases[] = {
      {"###,###.##-", 1234.5, "  1,234.50 "},
      {"###,###.##-*", -123456.785, "123,456.79-*"},
      {"###.##-", -0.004, "  0.00 "},
      {"TOTAL..: ####", -12, "TOTAL..:  -12"},
      {"##", 40000, "40000"},
      {"#,###.##- ", 1e6, "1,000,000.00  "},
  };
  for (const auto& [picture, value, text] : cases) EXPECT_EQ(format_number(picture, value), text);
}

TEST(NumberPicture, WritesAndReadsPlainNumbers) {
  EXPECT_EQ(number_text(0.1 + 0.2), "0.3");
  EXPECT_EQ(number_text(-1200000), "-1200000");
  EXPECT_EQ(decimal_text(-12.5, 2), "-12.50");
  EXPECT_EQ(leading_decimal(" 12.5x"), 12.5);
  EXPECT_EQ(leading_decimal("nan"), 0);
}

TEST(Line, TabsToColumnsWithoutLosingText) {
  // The blanks after AB give way so that CDE starts in column 4, counted from 1. Column 5 is
  // already taken, so G follows F after one blank.
  EXPECT_EQ(Line().text("AB   ").tab(4).text("CDE").tab(7).text("F").tab(5).text("G").str(), "AB CDEF G");
}

}  // namespace
}  // namespace qta
