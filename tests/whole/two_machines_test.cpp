// Two book-keepers at two machines that share the installation's drive. Without a shared drive to test on,
// both machines are this one.

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/suite/books.h"
#include "tests/whole/desk_session.h"

namespace qta::test {
namespace {

// As the account query shows it.
std::string ending_balance(double amount) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%15.2f", amount);
  return std::string("ENDING BALANCE...:") + digits;
}

TEST(TwoMachinesTest, WhatOneMachinePostsTheOtherSees) {
  const InstalledHome home;
  const Books opening(home);
  DeskSession first(home, "./TSL.EXE", 0);
  ASSERT_TRUE(first.sign_on("01"));
  ASSERT_TRUE(
      first.converse({{"GPE{Enter*5}3JE-7{Enter*2}Electricity{Enter}62000{Enter}125.50{Enter*2}", "125.50"},
                      {"{Enter*3}10100{Enter*3}{F10}{Enter}{F10}", "Processing Menu"},
                      {"{Shift-F10}", "QTA Main Menu"}}));

  DeskSession second(home, "./TSL.EXE", 1);
  ASSERT_TRUE(second.sign_on("01"));
  EXPECT_TRUE(second.converse(
      {{"GPQC62000{Enter}", ending_balance(opening.account(62000).ending_balance() + 125.50)},
       {"{Enter}", "JE-7      06/15/94  06   06   Electricity                       125.50"},
       {"{Enter}10100{Enter}", ending_balance(opening.account(10100).ending_balance() - 125.50)},
       {"{Esc}{Esc}{Shift-F10}", "QTA Main Menu"}}));
  EXPECT_TRUE(second.sign_off());
  EXPECT_TRUE(first.sign_off());
  EXPECT_THAT(Books(home, "01").faults(), testing::IsEmpty());
}

// The mount table cannot show how a GlusterFS volume is mounted, so the user has to say.
TEST(TwoMachinesTest, OnASharedDriveTheCheckWaitsForTheUsersWord) {
  const InstalledHome home;
  if (home.machines() < 2) GTEST_SKIP() << "QTA_TEST_MOUNTS names no shared drive";
  home.write("station.conf", "drive C = C\n");
  for (int machine = 0; machine < home.machines(); ++machine) {
    DeskSession check(home, "./PRECHECK.EXE", machine);
    EXPECT_TRUE(check.see("exit=1"));
    EXPECT_TRUE(check.see("shared drive = checked"));
  }
  home.configure("shared drive = checked");
  for (int machine = 0; machine < home.machines(); ++machine) {
    DeskSession check(home, "./PRECHECK.EXE", machine);
    EXPECT_TRUE(check.see("exit=2"));
  }
}

// What the station sees of a mount is never outweighed by station.conf: a GlusterFS client mounted with the
// default options caches reads, and posting through it wiped out other machines' batches.
TEST(TwoMachinesTest, AMountWithTheDefaultOptionsIsTurnedAwayWhateverStationConfSays) {
  const InstalledHome home;
  const char* default_mount = std::getenv("QTA_TEST_DEFAULT_MOUNT");
  if (home.machines() < 2 || default_mount == nullptr)
    GTEST_SKIP() << "QTA_TEST_MOUNTS names no shared drive";
  // The home as the third mount shows it: the same directory of the same volume.
  const std::filesystem::path on_first_mount = home.path_on(0);
  const std::string directory = std::filesystem::canonical(default_mount).string() + "/" +
                                on_first_mount.filename().string() + "/C/QTA";
  ASSERT_TRUE(std::filesystem::exists(directory + "/PRECHECK.EXE"));
  const struct {
    const char* program;
    const char* ending;
  } programs[] = {{"./PRECHECK.EXE", "exit=1"}, {"./TSL.EXE", "exit=3"}};
  for (const auto& each : programs) {
    DeskSession check(home,
                      "sh -c " + shell_word("cd " + shell_word(directory) + " && exec " + each.program));
    EXPECT_TRUE(check.see(each.ending)) << each.program;
    EXPECT_TRUE(check.see("direct-io-mode=enable,attribute-timeout=0,entry-timeout=0")) << each.program;
  }
  DeskSession proper(home, "./PRECHECK.EXE", 1);
  EXPECT_TRUE(proper.see("exit=2"));
}

// A server that restarts forgets the locks of every station and gives them their files back. A station that
// had the ledger open then posted on beside a second one that the ledger let in, both in entry session 2.
// Now the first stops at its next posting, and says why; nothing of the second's is lost.
TEST(TwoMachinesTest, OnceTheServerForgotItsLocksAStationPostsNothingMore) {
  const InstalledHome home;
  const char* restart = std::getenv("QTA_TEST_RESTART_SERVER");
  if (home.machines() < 2 || restart == nullptr)
    GTEST_SKIP() << "QTA_TEST_RESTART_SERVER names no drive's server to restart";
  const Books opening(home);
  DeskSession first(home, "./TSL.EXE", 0);
  ASSERT_TRUE(first.sign_on("01"));
  // The line is posted once the next one is asked for.
  ASSERT_TRUE(first.converse(
      {{"GPE{Enter*5}3JE-7{Enter*2}Electricity{Enter}62000{Enter}125.50{Enter*2}", "    2 JE-7"}}));
  ASSERT_EQ(std::system(restart), 0);

  DeskSession second(home, "./TSL.EXE", 1);
  ASSERT_TRUE(second.sign_on("01"));
  // Its session cannot end while the first one's is out of balance; its lines are posted all the same.
  ASSERT_TRUE(
      second.converse({{"GPE{Enter*5}3JE-8{Enter*2}Gas{Enter}62000{Enter}40.00{Enter*2}", "    2 JE-8"},
                       {"{Enter*3}10100{Enter*3}", "    3 JE-8"}}));
  EXPECT_TRUE(first.converse({{"{Enter*3}10100{Enter*3}", "no longer holds the locks of this station"}}))
      << first.screen();

  // The first station's first line, posted before the restart, and the second's batch.
  const Books books(home, "01");
  EXPECT_NEAR(books.account(62000).ending_balance(), opening.account(62000).ending_balance() + 165.50, 0.001);
  EXPECT_NEAR(books.account(10100).ending_balance(), opening.account(10100).ending_balance() - 40.00, 0.001);
}

}  // namespace
}  // namespace qta::test
