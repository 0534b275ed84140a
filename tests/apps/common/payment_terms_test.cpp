#include "apps/common/payment_terms.h"

#include <gtest/gtest.h>

namespace qta {
namespace {

TEST(PaymentTerms, GiveTheDiscountAndDueDates) {
  const std::string none(blank_date_text);
  const struct {
    const char* invoice;
    MonthlyTerms terms;
    std::string discount;
    std::string due;
  } cases[] = {
      {"06/05/94", {10, false, 30, false}, "06/10/94", "06/30/94"},
      {"06/10/94", {10, false, 30, false}, "07/10/94", "07/30/94"},
      {"06/05/94", {10, true, 30, true}, "07/10/94", "07/30/94"},
      {"06/15/94", {10, true, 5, true}, "07/10/94", "08/05/94"},
      {"06/05/94", {10, false, 10, false}, "06/10/94", "07/10/94"},
      {"06/05/94", {10, false, 30, true}, "06/10/94", "07/30/94"},
      {"06/25/94", {0, false, 20, false}, "06/25/94", "07/20/94"},
      {"06/25/94", {}, "06/25/94", "06/25/94"},
      {"01/31/91", {29, false, 30, false}, "02/28/91", "03/30/91"},
      {"01/31/92", {10, false, 30, false}, "02/10/92", "02/29/92"},
      {"12/15/99", {10, false, 30, false}, "01/10/00", "01/30/00"},
      {"12/15/26", {10, false, 30, false}, "01/10/27", "01/30/27"},
      {"01/31/00", {29, false, 30, false}, "02/29/00", "03/30/00"},
      {"01/15/00", {10, true, 30, true}, "02/10/00", "02/29/00"},
      {"06/05/94", {5, false, 0, false}, none, none},
      {"06/05/94", {0, true, 30, true}, none, none},
      {"06/05/94", {0, false, 0, true}, none, none},
      {"06/05/94", {10, false, 31, false}, none, none},
  };
  for (const auto& each : cases) {
    const TermsDates dates = TERMDATES(day_number(each.invoice), each.terms);
    EXPECT_EQ(date_text(dates.discount) + " " + date_text(dates.due), each.discount + " " + each.due)
        << each.invoice;
  }
}

TEST(PaymentTerms, ADateMovesToADayOfItsMonthOrTheNext) {
  EXPECT_EQ(date_text(DATEONDAY(day_number("01/31/91"), 30, true)), "02/28/91");
  EXPECT_EQ(date_text(DATEONDAY(day_number("12/15/91"), 10, true)), "01/10/92");
  EXPECT_EQ(date_text(DATEONDAY(day_number("02/01/92"), 30, false)), "02/29/92");
  // A date that keeps its own day is not held to the month's end: the 31st of April is the 1st of May.
  EXPECT_EQ(date_text(DATEONDAY(day_number("03/31/92"), 0, true)), "05/01/92");
  EXPECT_EQ(date_text(DATEONDAY(day_number("01/30/91"), 0, true)), "03/02/91");
  EXPECT_EQ(date_text(DATEONDAY(day_number("03/15/92"), 0, true)), "04/15/92");
  EXPECT_EQ(date_text(DATEONDAY(day_number("04/30/92"), 0, false)), "04/30/92");
  // Every year whose two digits divide by 4 is a leap year, 2000 as well.
  EXPECT_EQ(date_text(DATEONDAY(day_number("01/31/00"), 30, true)), "02/29/00");
  EXPECT_EQ(date_text(DATEONDAY(day_number("02/10/01"), 29, false)), "02/28/01");
  // A day of the clock's count comes out as typing its text gives it.
  EXPECT_EQ(DATEONDAY(day_number(DateTime{2000, 1, 31}), 29, true), day_number("02/29/00"));
}

}  // namespace
}  // namespace qta
