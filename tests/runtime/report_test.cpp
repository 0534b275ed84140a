/*
 * Sends numbered lines through a report to the printer, the screen and a disk file, and checks the
 * paging, the refusals and the result of closing. The console script has to be ready before
 * print_lines(), which asks for the destination.
 */
#include "runtime/report.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "tests/suite/program_test.h"

namespace qta::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

class ReportTest : public ProgramTest {
 protected:
  void print_lines(int count, int width = 80) {
    run_body([&](Runtime& rt) {
      const auto destination = rt_rptdest(rt, "[M0301L]", '1');
      ASSERT_TRUE(destination);
      Report report(rt, *destination, {"Bench List", width, 5, [](Report& page) { page.print("NUMBER"); }});
      // The form feed at the end of the line must not reach the paper, or the count of page breaks
      // below would be far higher.
      for (int line = 1; line <= count; ++line) report.print_detail("bench " + std::to_string(line) + "\f");
      written = report.rt_rptclose();
    });
  }

  // Stays false if no destination is obtained, as the assertion then leaves the body before
  // closing.
  bool written = false;
};

TEST_F(ReportTest, PagesAWideReportOnThePrinterInCompressedType) {
  script().type("2{Enter}").see("Printer number 2 is not set up.").type("{Enter}1{Enter}");
  print_lines(60, 132);
  const std::string paper = printed();
  EXPECT_TRUE(written);
  // Two literals, because \x would otherwise take the digits 06 of the date into its code.
  EXPECT_THAT(paper, StartsWith("\x0F"
                                "06/15/94"));
  EXPECT_THAT(paper, HasSubstr("Larkfield Garden Benches"));
  EXPECT_THAT(paper, HasSubstr("bench 56\r\n\f06/15/94"));
  EXPECT_THAT(paper, HasSubstr("NUMBER\r\nbench 57\r\n"));
  EXPECT_EQ(std::count(paper.begin(), paper.end(), '\f'), 2);
}

TEST_F(ReportTest, ShowsEachPageOnTheScreen) {
  script()
      .type("S{Enter}")
      .see("PAGE 1")
      .see("bench 20")
      .type("{Enter}")
      .see("PAGE 2")
      .see("bench 21")
      .type("{Enter}");
  // One line more than the 20 that fit on a screen page, to force a second.
  print_lines(21);
  EXPECT_TRUE(written);
}

TEST_F(ReportTest, AddsToAReportFileButNeverToADataFile) {
  const std::string companies = home.read("C/QTA/COMP.D@@");
  script()
      .type("D{Enter}{F9}COMP.D@@{Enter}")
      .see("holds something other")
      .type("{Enter}{Esc}{Enter}{Enter}");
  print_lines(1);
  script().type("D{Enter}").see("GLREPORT.P01").type("{Enter}");
  print_lines(2);
  // The second report goes from bench 1 straight to bench 2, so this match can only be the seam
  // between the two.
  EXPECT_THAT(home.read("C/QTA/GLREPORT.P01"), HasSubstr("bench 1\r\n\f06/15/94"));
  EXPECT_EQ(home.read("C/QTA/COMP.D@@"), companies);
}

TEST_F(ReportTest, SaysWhenTheDiskDidNotTakeIt) {
  // The fault is armed after the destination is chosen, so that it strikes the report's output.
  script().type("D{Enter}").then([&] { station.faults().fill_disk_at_write(6); }).type("{Enter}");
  script().see("The report could not be written").type("{Enter}");
  print_lines(30);
  EXPECT_FALSE(written);
}

}  // namespace
}  // namespace qta::test
