/*
 * Runs small program bodies against a scripted console and checks how the runtime deals with a
 * failed read, a message and a refused character. The script is laid down before run_body(), which
 * uses it up.
 */
#include "runtime/frame.h"

#include "runtime/messages.h"
#include "tests/suite/program_test.h"

namespace qta::test {
namespace {

using FrameTest = ProgramTest;

TEST_F(FrameTest, ReportsAnErrorAndFreesTheFilesForTheNextProgram) {
  script().see("SYSTEM ERROR # 120").see("Cannot read COMP.D@@").type("{Enter}");
  run_body(
      [](Runtime& rt) { open_table<CompanyRecord>(rt, company_file_name, open_mode::exclusive).fetch(7); });
  // The file holds two records, so fetch(7) fails; afterwards it can still be read.
  EXPECT_EQ(records_of<CompanyRecord>(home, company_file_name).size(), 2);
  EXPECT_FALSE(driver.next_program());
}

TEST_F(FrameTest, ShowsAWholeMessageWhateverItHolds) {
  script().see("first [W99] <COMP.D@@>").see("last line").see("CONTINUE - Y/N:").type("Y{Enter}");
  run_body([](Runtime& rt) {
    // The 200 letters overrun an 80-column row, so the ending shows only if the text wraps.
    const std::string text = "first [W99] <COMP.D@@>\r\r" + std::string(200, 'x') + " last line";
    EXPECT_TRUE(ask(rt, text, prompt_yesno, false).yes());
  });
}

TEST_F(FrameTest, AsksAgainForACharacterThatIsNotAllowed) {
  script().type("X{Enter}N{Enter}");
  run_body([](Runtime& rt) {
    char answer = 'Y';
    EXPECT_TRUE(rt_inputfield(rt, "<C010101>", answer, "YN?").accepted());
    EXPECT_EQ(answer, 'N');
  });
  // X rings once, N not at all.
  EXPECT_EQ(station.bells(), 1);
}

}  // namespace
}  // namespace qta::test
