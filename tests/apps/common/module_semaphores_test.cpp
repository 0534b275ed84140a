/*
 * Lets two stations compete for one module's semaphore file. The other station works directly
 * through its server's gate, while the functions under test run in a program body on the fixture's
 * station.
 */
#include "apps/common/module_semaphores.h"

#include "apps/common/semaphores.h"
#include "tests/suite/program_test.h"

namespace qta::test {
namespace {

class ModuleSemaphoresTest : public ProgramTest {
 protected:
  const std::string path = "C:\\QTA\\01GLDATA\\";
  const std::string file = path + "GLUTMU.S01";
  // Declared before the server, which is built on it.
  TestStation other_station{home};
  ResidentServer other{other_station};
  int other_handle = 0;
};

TEST_F(ModuleSemaphoresTest, KeepsItsShareWhenItCannotHaveTheModuleAlone) {
  ASSERT_EQ(other.gate().tsv_semshared(file, other_handle), SemaphoreStatus::ok);
  script().see("Other users are currently running programs").type("{Enter}");
  run_body([&](Runtime& rt) { EXPECT_FALSE(MODSEMEXCL(rt, path, "GL")); });

  ASSERT_EQ(other.gate().tsv_semclose(other_handle), SemaphoreStatus::ok);
  // The other station has closed its own share, so this refusal can only come from the share that
  // the first program still holds.
  EXPECT_EQ(other.gate().tsv_semexcl(file, other_handle), SemaphoreStatus::refused);
  // The next program finds the handle in the block, and so can trade it in.
  run_body([&](Runtime& rt) { EXPECT_TRUE(MODSEMEXCL(rt, path, "GL")); });
}

TEST_F(ModuleSemaphoresTest, LeavesForTheMainMenuWhileAnotherStationHasTheModule) {
  ASSERT_EQ(other.gate().tsv_semexcl(file, other_handle), SemaphoreStatus::ok);
  script().see("A process is now running in the General Ledger module").type("{Enter}");
  run_body([&](Runtime& rt) {
    MODSEMSHARE(rt, path, "GL");
    // Reached only if the call returns; it is expected to leave for the main menu instead.
    ADD_FAILURE() << "it returned";
  });
  EXPECT_EQ(driver.next_program(), "MENU.RTM");
  EXPECT_EQ(hand_over().entry_flag, '0');
  EXPECT_TRUE(hand_over().related(Module::gl).empty());
}

}  // namespace
}  // namespace qta::test
