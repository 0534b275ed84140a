/*
 * Starts utilities and the command shell from the driver, with small shell scripts in their place.
 * The scripts write what they were given into files of the current directory, where the tests read
 * it back.
 */
#include "driver_fixture.h"

namespace qta::test {
namespace {

using ExternalPrograms = DriverFixture;

TEST_F(ExternalPrograms, GetTheirTailUntouchedByAShellAndGiveTheirExitCode) {
  write_shell_script(home, "C/QTA/QVBACK.EXE", "printf '%s|' \"$@\" > ARGS.TXT; exit 4");
  EXPECT_EQ(driver->dsv_runutil(Utility::backup, "C:\\*.* $(reboot) >X"), 4);
  // Each argument ends in a bar. The tail was split at blanks, and the dollar sign, brackets and
  // redirection arrived as plain text.
  EXPECT_EQ(home.read("C/QTA/ARGS.TXT"), "C:\\*.*|$(reboot)|>X|");
  EXPECT_EQ(driver->dsv_runutil(Utility::backup, std::string(126, 'x')), 4);
  // A tail may have 126 characters; one more is refused before anything runs.
  EXPECT_EQ(driver->dsv_runutil(Utility::backup, std::string(127, 'x')), -2);
}

TEST_F(ExternalPrograms, AreLookedForAlongThePath) {
  station.environment.set("PATH", "C:\\ONE;C:\\TWO\\;D:\\TOOLS");
  write_shell_script(home, "D/TOOLS/KVX.EXE", "exit 6");
  home.write("D/TOOLS/REBUILD.EXE", "not a program");
  // The program is named by the tail here and lies in the last directory of PATH.
  EXPECT_EQ(driver->dsv_runutil(Utility::format, "KVX.EXE -uT1"), 6);
  EXPECT_EQ(driver->dsv_runutil(Utility::format, "A:"), -1);
  EXPECT_EQ(driver->dsv_runutil(static_cast<Utility>(7), ""), -1);
  // REBUILD.EXE is found but cannot be run, which must differ from -1 for not found.
  EXPECT_LT(driver->dsv_runutil(Utility::rebuild, ""), -2);
}

TEST_F(ExternalPrograms, AreToldHowToReturnOnlyWhereThereIsAPrompt) {
  // The shell puts none here when PROMPT is unset, not when it is empty.
  write_shell_script(home, "C/QTA/QVMOVE.EXE", "printf %s \"${PROMPT-none}\" > SEEN.TXT");
  driver->dsv_runutil(Utility::move, "");
  EXPECT_EQ(home.read("C/QTA/SEEN.TXT"), "none");
  station.environment.set("PROMPT", "$n");
  driver->dsv_runutil(Utility::move, "");
  EXPECT_EQ(home.read("C/QTA/SEEN.TXT"), "Type 'EXIT' to return to Quernvale Tallyvane III.\r\n$p$g");
  // The longer prompt goes to the started program alone.
  EXPECT_EQ(station.environment.get("PROMPT"), "$n");
}

TEST_F(ExternalPrograms, AreToldThatTheDriverStartedThem) {
  write_shell_script(home, "C/QTA/QVREST.EXE", "printf %s \"$QTA_PARENT\" > SEEN.TXT");
  driver->dsv_runutil(Utility::restore, "D:");
  EXPECT_EQ(home.read("C/QTA/SEEN.TXT"), "C:\\QTA\\R7.RTM");
}

TEST_F(ExternalPrograms, TheShellKeyLeavesTheFormAsItWas) {
  write_shell_script(home, "C/QTA/SHELL.COM", ": > RAN.TXT");
  station.environment.set("COMSPEC", "C:\\QTA\\SHELL.COM");
  // The shell is removed after its first run, so that the second Alt-F6 fails. The message hides
  // the form, and Enter brings it back with A and B still in the field.
  station.script().type("A{Alt-F6}").see("Name: A").then([&] { home.remove("C/QTA/SHELL.COM"); });
  station.script().type("B{Alt-F6}").see("COMMAND.COM could not be loaded.").not_see("Name:");
  station.script().type("{Enter}").see("Name: AB").type("C{Enter}");
  std::string name = blanks(5);
  FormPlace place;
  converse([&] { driver->dsv_formkeys(place, "{@6}[M0101]Name:<A010705>", {name}, true); });
  EXPECT_EQ(name, "ABC  ");
  EXPECT_TRUE(home.exists("C/QTA/RAN.TXT"));
}

}  // namespace
}  // namespace qta::test
