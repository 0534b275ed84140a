/*
 * Copies a separately built module into an installation, runs it from the reports menu and checks
 * what it prints.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "tests/harness/locations.h"
#include "tests/suite/suite_test.h"

namespace qta::test {
namespace {

using ModuleExampleTest = SuiteTest;

TEST_F(ModuleExampleTest, RunsFromTheMenuOnceItIsCopiedIn) {
  std::filesystem::copy_file(build_path("bin/account_list.RTM"), home.path("C/QTA/GLSHOW.RTM"));
  sign_on(script()).type("GRL").type("1{Enter}").see("Reports Menu").type("{Shift-F10}");
  sign_off(script());
  run();
  // Each " +" takes a run of blanks, so the width of the columns does not matter.
  EXPECT_THAT(printed(), testing::ContainsRegex("62000 +Utilities +1,615.12"));
}

}  // namespace
}  // namespace qta::test
