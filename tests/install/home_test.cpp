/*
 * Runs the installer's steps on scratch directories and checks what they replace, keep and take
 * back. An installation is create_home followed by refresh_programs, which copies the built
 * programs in; look_at_home must come before both if take_back is to undo them. The last test
 * reads a source table by itself.
 */
#include "install/home.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "install/text_tables.h"
#include "tests/harness/locations.h"
#include "tests/harness/test_station.h"

namespace qta::test {
namespace {

TEST(Installer, ReplacesProgramsAndNeverTouchesData) {
  const Home scratch;
  const auto install = [&](std::string_view program) {
    scratch.write("built/MENU.RTM", program);
    install::create_home(scratch.path("home"), source_path("install"), 94);
    install::refresh_programs(scratch.path("home"), scratch.path("built"));
  };
  install("old");
  scratch.write("home/C/QTA/COMP.D@@", "the books");
  install("new");
  EXPECT_EQ(scratch.read("home/C/QTA/MENU.RTM"), "new");

  // Without its station.conf the existing home is refused, and the books in it must survive the
  // refusal too.
  scratch.remove("home/station.conf");
  EXPECT_THROW(install("newer"), std::runtime_error);
  EXPECT_EQ(scratch.read("home/C/QTA/COMP.D@@"), "the books");
}

// On a disk too small for the programs, the run says so and leaves the disk as it found it.
TEST(Installer, TakesBackANewInstallationThatTheDiskHasNoRoomFor) {
  if (geteuid() != 0) GTEST_SKIP() << "it takes root to mount a small disk";
  const Home scratch;
  const std::string disk = scratch.path("disk");
  std::filesystem::create_directories(disk);
  ASSERT_EQ(std::system(("mount -t tmpfs -o size=3m tmpfs '" + disk + "'").c_str()), 0);
  // The program takes 4 MiB and the disk holds 3, so the copying must fail.
  scratch.write("built/MENU.RTM", std::string(4 << 20, 'x'));
  const std::string home = disk + "/home";
  const install::HomeBefore before = install::look_at_home(home);
  EXPECT_THROW(
      {
        install::create_home(home, source_path("install"), 94);
        install::refresh_programs(home, scratch.path("built"));
      },
      install::DiskFull);
  install::take_back(home, before);
  // An empty disk means that even the home directory is gone. EXPECT, unlike ASSERT, lets a failed
  // check go on to the umount.
  EXPECT_TRUE(std::filesystem::is_empty(disk));
  EXPECT_EQ(std::system(("umount '" + disk + "'").c_str()), 0);
}

TEST(Installer, RefusesASourceCellThatItCannotRead) {
  // The quotes keep the leading space of the name, the year -1 comes out as 99, and the comma in
  // 1,5 is not taken for a decimal point.
  const install::TextTables tables("[t]\nname | due | sum\n\" A\" | 12/31/-1 | 1,5\n", "t.txt", 0);
  const install::TextRow& row = tables["t"].at(0);
  EXPECT_EQ(row["name"], " A");
  EXPECT_EQ(date_text(row.date("due")), "12/31/99");
  EXPECT_THROW(row.number("sum"), std::runtime_error);
}

}  // namespace
}  // namespace qta::test
