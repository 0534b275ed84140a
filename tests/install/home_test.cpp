#include "install/home.h"

#include <gtest/gtest.h>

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

  scratch.remove("home/station.conf");
  EXPECT_THROW(install("newer"), std::runtime_error);
  EXPECT_EQ(scratch.read("home/C/QTA/COMP.D@@"), "the books");
}

TEST(Installer, RefusesASourceCellThatItCannotRead) {
  const install::TextTables tables("[t]\nname | due | sum\n\" A\" | 12/31/-1 | 1,5\n", "t.txt", 0);
  const install::TextRow& row = tables["t"].at(0);
  EXPECT_EQ(row["name"], " A");
  EXPECT_EQ(date_text(row.date("due")), "12/31/99");
  EXPECT_THROW(row.number("sum"), std::runtime_error);
}

}  // namespace
}  // namespace qta::test
