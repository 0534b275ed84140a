/*
 * Runs whole command lists through the launcher or the driver alone, and calls single services
 * that carry state from one program to the next. The programs in the lists are links to one probe,
 * which writes its name, its tail in brackets and the results of its requests to TRACE.TXT.
 * Comparing that trace shows which programs ran, in which order and what each was given. The later
 * tests use an installed driver directly, where driver.next_program() stands for the end of a
 * program.
 */
#include "driver/command_loop.h"

#include <cstdlib>

#include "driver/command_list.h"
#include "driver_fixture.h"
#include "server/launcher.h"
#include "tests/harness/locations.h"

namespace qta::test {
namespace {

class CommandLoop : public testing::Test {
 protected:
  CommandLoop() {
    home.add_program("R7.RTM");
    for (const char* name : {"A.RTM", "B.RTM", "C.RTM", "MENU.RTM"}) {
      std::filesystem::create_symlink(build_path("bin/driver_probe.RTM"), home.path("C/QTA/") + name);
    }
  }

  // Empties the trace first, so that one test can run several lists. After each run the launcher
  // must have returned 0 and the driver's vector must be clear again.
  std::string trace_of(const std::string& list) {
    home.write("C/QTA/TRACE.TXT", "");
    EXPECT_EQ(station.run([&] { return run_launcher(station, {"R7.RTM", list}); }), 0);
    EXPECT_EQ(station.vectors.driver, nullptr);
    return trace();
  }

  int run_driver_alone(const std::string& list) {
    return station.run([&] { return run_driver(station, {"C:\\QTA\\R7.RTM", list}); });
  }

  std::string trace() const { return home.read("C/QTA/TRACE.TXT"); }

  // Must stay ahead of station, which is built from it.
  Home home;
  TestStation station{home};
};

// An empty list starts MENU.RTM. What next= names replaces the rest of the list, so B.RTM does not
// run, and an empty next= ends it. A missing file, a file that is no program, a name without
// extension and empty entries are passed over.
TEST_F(CommandLoop, RunsTheListUntilAProgramReplacesItsRest) {
  home.write("C/QTA/TEXT.RTM", "no program");
  const std::pair<const char*, const char*> cases[] = {
      {"", "MENU.RTM[]\n"},
      {"A.RTM   X;B.RTM", "A.RTM[ X]\nB.RTM[]\n"},
      {"A.RTM next=C.RTM+Y,MENU.RTM;B.RTM", "A.RTM[ next=C.RTM+Y,MENU.RTM]\n0\nC.RTM[ Y]\nMENU.RTM[]\n"},
      {"A.RTM next=;B.RTM", "A.RTM[ next=]\n0\n"},
      {"MISSING.RTM;TEXT.RTM;A;;B.RTM;", "B.RTM[]\n"},
  };
  for (auto [list, expected] : cases) EXPECT_EQ(trace_of(list), expected) << list;
}

TEST_F(CommandLoop, CarriesAValueFromProgramToProgramUnderTheRealLauncher) {
  home.add_program("TSL.EXE");
  const std::string command = "cd '" + home.path("C/QTA") +
                              "' && ./TSL.EXE R7.RTM 'A.RTM put=HELLO next=B.RTM+get=5+get=4' </dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  // The value has five characters: get=5 receives it, while get=4 gives -2 and leaves its four
  // dots untouched.
  EXPECT_EQ(trace(),
            "A.RTM[ put=HELLO next=B.RTM+get=5+get=4]\n0\n0\nB.RTM[ get=5 get=4]\n0 HELLO\n-2 ....\n");
}

TEST_F(CommandLoop, LeavesTheNextProgramOnlyTheTitleWindow) {
  const std::string opens = " open=060301010480<> open=080310101540<>";
  // Both windows open for A.RTM. For B.RTM window 06 is still open, hence 150, while 08 was closed
  // between the programs and opens again.
  EXPECT_EQ(trace_of("A.RTM" + opens + ";B.RTM" + opens),
            "A.RTM[" + opens + "]\n0\n0\nB.RTM[" + opens + "]\n150\n0\n");
}

TEST_F(CommandLoop, ReportsAnUntrappedErrorAndGoesOnWithTheList) {
  station.script().see("SYSTEM ERROR # 51").type("{Enter}").not_see("SYSTEM ERROR");
  // There is no result line for fail=, because the program does not come back from it.
  EXPECT_EQ(trace_of("A.RTM open=100310101540<> fail=;B.RTM"),
            "A.RTM[ open=100310101540<> fail=]\n0\nB.RTM[]\n");
}

TEST_F(CommandLoop, EndsWhenAUtilityHasReplacedTheDriversOwnFile) {
  write_shell_script(home, "C/QTA/QVREST.EXE", "rm R7.RTM; echo other > R7.RTM");
  // The x does not answer the prompt; Enter does. B.RTM is then not started, and run= leaves no
  // result in the trace.
  station.script().see("Cannot reload R7.RTM overlay.  Press ENTER key to return to DOS:").type("x{Enter}");
  EXPECT_EQ(run_driver_alone("A.RTM run=;B.RTM"), 255);
  EXPECT_EQ(trace(), "A.RTM[ run=]\n");
  EXPECT_EQ(station.vectors.driver, nullptr);
}

TEST_F(CommandLoop, RefusesToStartWithoutMemoryOrItsOwnFile) {
  // A paragraph is 16 bytes, so two too few are the 32 bytes of the message.
  station.machine.free_paragraphs = 0x3180 - 2;
  station.script().see("Need 32 bytes more memory free").see("PRESS ◄──┘ TO END.").type("x");
  EXPECT_EQ(run_driver_alone(""), 255);

  home.remove("C/QTA/R7.RTM");
  // Memory is still short in this run, yet the missing file is reported.
  station.script().type("x");
  EXPECT_EQ(run_driver_alone(""), 255);
  EXPECT_TRUE(contains(station.error_output(), "R7.RTM must be in the current directory"));
  EXPECT_FALSE(home.exists("C/QTA/TRACE.TXT"));
}

// Blanks and tabs before the name are skipped and the name ends after 79 characters, which drops
// REST. The tail keeps 126 characters: the blank and 125 letters.
TEST(Command, IsCutToWhatAProgramCanBeGiven) {
  const std::string name(79, 'N');
  EXPECT_EQ(driver::parse_command(" \t" + name + "REST x"), (driver::Command{name, " x"}));
  EXPECT_EQ(driver::parse_command("A " + std::string(500, 't')).tail, " " + std::string(125, 't'));
}

using PlainServices = DriverFixture;

TEST_F(PlainServices, RefuseAnOverlongNextCommandAndKeepTheOneBefore) {
  const std::string longest(410, 'A');
  EXPECT_EQ(driver->dsv_setnext(longest), 0);
  EXPECT_EQ(driver->dsv_setnext(longest + 'B'), -1);
  // Taking the command also clears it, so a second call finds none.
  EXPECT_EQ(driver.next_program(), longest);
  EXPECT_EQ(driver.next_program(), std::nullopt);
}

TEST_F(PlainServices, GiveTheFreeMemoryUntilAValueIsPut) {
  std::string value = "...";
  EXPECT_EQ(driver->dsv_getvalue(std::span(value).first(1)), -2);
  EXPECT_EQ(driver->dsv_getvalue(value), -1);
  // The word has its low byte first: 0x0240 is 576. The third character lies beyond it and stays.
  EXPECT_EQ(value, "\x40\x02.");  // 576 kilobytes

  const std::string block(128, 'B');
  EXPECT_EQ(driver->dsv_putvalue(block), 0);
  EXPECT_EQ(driver->dsv_putvalue(std::string(129, 'X')), -1);
  const ValueBuffer& buffer = station.vectors.driver_anchor->value_buffer();
  // The refused 129 characters must not have disturbed the block of 128, the longest that is
  // accepted.
  EXPECT_EQ(std::string(buffer.data.data(), buffer.length), block);
}

TEST_F(PlainServices, NeverWriteBeyondTheirTarget) {
  std::string text = "....";
  driver->dsv_strtomem("ABCDEF", std::span(text).first(3));
  driver->dsv_memtostr("Z", text);
  driver->dsv_twodigits(7, text);
  driver->dsv_twodigits(100, std::span(text).first(2));
  // ABC comes from the first call and Z replaces its first letter without padding. Neither
  // dsv_twodigits call writes: one target is not two characters long, and 100 does not fit into
  // two digits.
  EXPECT_EQ(text, "ZBC.");
  driver->dsv_twodigits(7, std::span(text).first(2));
  EXPECT_EQ(text, "07C.");
}

TEST_F(PlainServices, UnwindToTheInnermostMark) {
  int inner = 0;
  const int outer = driver->dsv_mark([&] {
    inner = driver->dsv_mark([&] {
      driver->dsv_unwind();
      ADD_FAILURE() << "went on after unwinding";
    });
  });
  // The unwound mark gives -1, the one around it runs to its end and gives 0. With no mark left,
  // dsv_unwind does nothing.
  EXPECT_EQ(inner, -1);
  EXPECT_EQ(outer, 0);
  EXPECT_NO_THROW(driver->dsv_unwind());
}

TEST_F(PlainServices, ConvertDatesInTheStationsOrder) {
  station.machine.date_order = DateOrder::day_month_year;
  EXPECT_EQ(driver->dsv_datecvt(driver->dsv_today()), "15/06/94");
  // Day 0 is 1 January 1950: 730 days for 1950 and 1951, 31 for January and 28 more make 789.
  EXPECT_EQ(driver->dsv_datecvt("29/02/52"), 789);
}

TEST_F(PlainServices, ForgetWhatAnEndedProgramPreparedForItsNextForm) {
  {
    std::string gone = "GONE";
    driver->dsv_formvars({gone});
    driver->dsv_startfield(2);
  }
  // The string given to dsv_formvars no longer exists here, so the next form must not use it. Nor
  // may it start in the second field: the X has to land in the first.
  driver.next_program();
  std::string first = " ", second = " ";
  FormPlace place;
  station.script().type("X{Ctrl-Enter}");
  converse([&] {
    EXPECT_TRUE(driver->dsv_formkeys(place, "<A010101A020101>", {first, second}, true).accepted());
  });
  EXPECT_EQ(first, "X");
}

}  // namespace
}  // namespace qta::test
