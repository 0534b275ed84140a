/*
 * Installs the purchase-order module for company 01 through the menu and checks that it either
 * completes or leaves things as they were. The fixture starts with the module marked as not
 * installed and its options gone, but with old order files still in the directory. Tests call
 * begin() to reach the Program Options menu, answer the questions that follow and then play
 * everything with run(). The outcome is judged by the company's flag and by checked_contents() of
 * the order files.
 */
#include <filesystem>

#include "apps/po/replacement.h"
#include "server/resident_server.h"
#include "tests/apps/po/purchasing_test.h"

namespace qta::test {
namespace {

class Installation : public PurchasingTest {
 protected:
  // The order files stay, so a test that wants a first installation must call remove_orders() as
  // well.
  Installation() {
    set_flag(Module::po, module_state::not_installed);
    remove_options();
  }

  void remove_options() const {
    home.remove(po_directory + "POCOMP.D01");
    home.remove(po_directory + "POCOMP.K01");
  }

  // Data file and index go together, since each name stands for a pair.
  void remove_orders() const {
    for (const std::string& name : order_file_names) {
      home.remove(po_directory + name);
      home.remove(po_directory + index_name_of(name));
    }
  }

  Script& begin() {
    return sign_on(script())
        .type("O")
        .see("Do you want to activate")
        .type("{Enter}{Enter}")
        .see("Program Options");
  }
};

TEST_F(Installation, CreatesEmptyFilesAndKeepsTheOptions) {
  // With no old files there is no question about replacing them.
  remove_orders();
  // Esc at the question returns to the menu, so the options can still be set before the files are
  // created.
  begin().type("{F10}").see("Ready to Create").type("{Esc}");
  script().type("ON{Enter}{Enter*8}Y{Enter}{F10}{Enter}{Enter}").type("P{Enter}").type("{F10}{Enter}");
  // Going straight on to the purge proves that the module is usable, and that it finds no orders.
  finish(script().see("QTA Main Menu").type("OMC").see("no closed or cancelled").type("{Enter}"));
  run();
  EXPECT_TRUE(company().installed(Module::po));
  EXPECT_EQ(options().inventory_interface, 'Y');
  EXPECT_THAT(checked_contents(home), testing::Each(IsEmpty()));
}

TEST_F(Installation, DecliningRemovesTheOptionsAndForgetsTheDirectory) {
  sign_off(begin().type("{F10}N{Enter}"));
  run();
  EXPECT_EQ(company().flag(Module::po), module_state::not_installed);
  EXPECT_EQ(company().path(Module::po), "");
  EXPECT_FALSE(home.exists(po_directory + "POCOMP.D01"));
  EXPECT_FALSE(home.exists(po_directory + "POCOMP.K01"));
}

TEST_F(Installation, OldOrdersAreKeptUnlessTheUserAgreesToReplaceAllTheirFiles) {
  const auto before = checked_contents(home);
  // The refusal comes one question later in each round: at the first file, at the second, and by
  // Esc at the third. Yes to the earlier files must not have replaced them yet.
  for (const char* answers : {"{Enter}", "Y{Enter}{Enter}", "Y{Enter}Y{Enter}{Esc}"}) {
    SCOPED_TRACE(answers);
    remove_options();
    sign_off(begin().type("{F10}{Enter}").see("Header File  already exists.").type(answers));
    run();
    EXPECT_EQ(company().flag(Module::po), module_state::not_installed);
    EXPECT_EQ(checked_contents(home), before);
  }
  remove_options();
  sign_off(begin().type("{F10}{Enter}Y{Enter}Y{Enter}Y{Enter}").see("QTA Main Menu"));
  run();
  EXPECT_TRUE(company().installed(Module::po));
  EXPECT_THAT(checked_contents(home), testing::Each(IsEmpty()));
}

TEST_F(Installation, FilesReplacedWithAStopAtAnyWriteAreAllOldOrAllNew) {
  const auto old_contents = checked_contents(home);
  // If the old files were empty, the old and the new state could not be told apart below.
  ASSERT_THAT(old_contents.front(), Not(IsEmpty()));
  const std::string pristine = home.path("pristine");
  std::filesystem::copy(home.path("C/QTA"), pristine, std::filesystem::copy_options::recursive);

  // Each round stops the station one write later. The stop is armed after the options menu has
  // been passed, so the writes of signing on are not counted. The loop ends with the first round
  // that finishes before its stop is reached.
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE("stopped at write " + std::to_string(nth));
    // The round before may have left the directory in any state, so it is replaced as a whole.
    std::filesystem::remove_all(home.path("C/QTA"));
    std::filesystem::copy(pristine, home.path("C/QTA"), std::filesystem::copy_options::recursive);
    TestStation stopping(home);
    sign_on(stopping.script())
        .type("O")
        .see("Do you want to activate")
        .type("{Enter}{Enter}")
        .see("Program Options")
        .type("{F10}")
        .then([&] { stopping.faults().stop_at_write(nth); })
        .type("{Enter}Y{Enter}Y{Enter}Y{Enter}")
        .hang_up()
        .tolerate_any_course();
    run_suite(stopping);
    if (!stopping.faults().struck()) {
      // Guards against a sweep that ends early because the dialogue never got to the replacement.
      EXPECT_GT(nth, 10);
      break;
    }
    // As the next program to use the orders finds them.
    with_files(home, [](Runtime& rt) { po::finish_interrupted_replacements(rt, sample_orders.path); });
    const auto contents = checked_contents(home);
    // Any difference from the old contents must mean that all the files are new and empty. With
    // the old contents, the company may not count the module as installed.
    if (contents != old_contents) {
      EXPECT_THAT(contents, testing::Each(IsEmpty()));
    } else {
      EXPECT_NE(company().flag(Module::po), module_state::installed);
    }
    // Leaves the loop at the first failing round, whose number the trace shows.
    ASSERT_FALSE(HasFailure());
  }
}

TEST_F(Installation, AFileThatCannotBeCreatedCancelsIt) {
  remove_orders();
  // The disk fills up just before the Enter that agrees to the creation, so the first file is the
  // one that fails.
  begin().type("{F10}").then([&] { station.faults().fill_disk_at_write(1); });
  sign_off(script().type("{Enter}").see("Error Creating Purchase Order Header File").type("{Enter}"));
  run();
  EXPECT_EQ(company().flag(Module::po), module_state::not_installed);
}

TEST_F(Installation, IsUndoneEvenWhenTheCompanyRecordStaysLocked) {
  begin().type("{F10}");
  TestStation other(home);
  const ResidentServer server(other);
  Runtime rt(other);
  // Declared outside the step that fills it, so the record stays locked until the test ends.
  RecordLock lock;
  // The lock is taken only when the question is on the screen, because the activation has to write
  // the company record first.
  script().then([&] {
    const auto companies = open_table<CompanyRecord>(rt, company_file_name);
    lock = rt_lockrec(companies, companies.find("01")->position);
  });
  // N declines the creation, then undoing the activation meets the lock: one retry, then giving
  // up.
  sign_off(script().type("N{Enter}").see("RETRY").type("Y{Enter}").see("RETRY").type("N{Enter}"));
  run();
  EXPECT_EQ(company().flag(Module::po), module_state::not_installed);
}

TEST_F(Installation, AHangUpUndoesIt) {
  begin().type("O").hang_up();
  run();
  EXPECT_EQ(company().flag(Module::po), module_state::not_installed);
}

}  // namespace
}  // namespace qta::test
