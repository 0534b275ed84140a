/*
 * Tests what happens before the suite's first prompt: unfinished journal entries are completed,
 * the company file is backed up if it has changed, and the system files and semaphores are
 * checked. The tests prepare the disk or a second station, queue the expected screens and start
 * the suite with run(), whose result is the exit status.
 */
#include "server/change_journal.h"
#include "tests/apps/menu/menu_test.h"

namespace qta::test {
namespace {

class StartUpTest : public SuiteTest {
 protected:
  // Adds its steps behind those already queued, so a test that expects a message before the date
  // prompt must script it first.
  void start_and_leave() {
    script().see("Date....:").type("{Esc}");
    run();
  }

  void rename_company(const std::string& name) {
    change_record<CompanyRecord>(home, company_file_name, "01",
                                 [&](CompanyRecord& each) { each.company_name = name; });
  }

  // Looks for the name anywhere in the backup; generation 1 is the newest, in COMPBAC.001.
  bool backup_holds(int generation, const std::string& name) {
    return contains(home.read("C/QTA/COMPBAC.00" + std::to_string(generation)), name);
  }
};

TEST_F(StartUpTest, KeepsTheLastFiveVersionsOfTheCompanyFile) {
  for (int version = 1; version <= 6; ++version) {
    rename_company("Version " + std::to_string(version));
    start_and_leave();
  }
  // A start without a change must not add a backup. If it did, generation 5 would hold Version 3
  // instead of Version 2.
  start_and_leave();
  EXPECT_TRUE(backup_holds(1, "Version 6"));
  EXPECT_TRUE(backup_holds(5, "Version 2"));
  EXPECT_FALSE(home.exists("C/QTA/COMPBAC.006"));

  rename_company("Version 7");
  // The first write of this start meets a full disk. The failed backup of Version 7 must not push
  // the older generations along.
  station.faults().fill_disk_at_write(1);
  start_and_leave();
  EXPECT_TRUE(backup_holds(1, "Version 6"));
  EXPECT_TRUE(backup_holds(5, "Version 2"));
}

TEST_F(StartUpTest, BacksUpTheCompanyFileAsTheJournalCompletesIt) {
  rename_company("Version 1");
  start_and_leave();
  ASSERT_TRUE(backup_holds(1, "Version 1"));

  // A station that died once its change to the company file was made, and before the file had it.
  const std::size_t offset = home.read("C/QTA/COMP.D@@").find("Version 1");
  {
    TestStation dying(home);
    server::ChangeJournal journal(dying.files(), dying.clock(), "C:\\QTA\\QTA.JNL", dying.machine.name,
                                  dying.machine.boot);
    // The journal is held while the entry is appended, and let go when the block ends.
    const server::ChangeJournal::Hold hold(journal);
    ASSERT_EQ(hold.error(), DosError::none);
    // The entry replaces nine bytes by nine bytes, so no other data moves. Only the journal knows
    // of Version 9 until the next start.
    ASSERT_EQ(journal.append({{.path = "C:\\QTA\\COMP.D@@", .ranges = {{offset, "Version 9"}}}}),
              DosError::none);
  }
  start_and_leave();
  // Had the backup been taken before the journal was completed, generation 1 would still hold
  // Version 1.
  EXPECT_TRUE(backup_holds(1, "Version 9"));
  EXPECT_TRUE(backup_holds(2, "Version 1"));
}

TEST_F(StartUpTest, GivesUpWaitingForTheBackupSemaphore) {
  with_files(home, [&](Runtime& other) {
    int handle = 0;
    ASSERT_EQ(other.gate().tsv_semexcl("QVCMPBAC.SEM", handle), SemaphoreStatus::ok);
    script().see("was not backed up").type("{Enter}");
    start_and_leave();
  });
}

TEST_F(StartUpTest, EndsWithAMessageWhenASystemFileIsMissingOrHeld) {
  with_files(home, [&](Runtime& other) {
    int handle = 0;
    ASSERT_EQ(other.gate().tsv_semexcl("SYSTEM.SEM", handle), SemaphoreStatus::ok);
    script().see("An utility is being run").type("{Enter}");
    run();
  });
  // Without its system files the suite cannot start, and says so where it was started from as well.
  const std::string companies = home.read("C/QTA/COMP.D@@");
  home.write("C/QTA/COMP.D@@", std::string(16, 'X') + companies.substr(16));
  script().type("{Enter}").see("QTA Company File is damaged.  Restore it from your backup.").type("{Enter}");
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(station.error_output(), "QTA Company File is damaged.  Restore it from your backup.\n");
  // The company file is made whole again so that the next start gets as far as the terminal file.
  home.write("C/QTA/COMP.D@@", companies);
  home.remove("C/QTA/TERMID.K@@");
  script().type("{Enter}").see("QTA Terminal ID File not found.").type("{Enter}");
  EXPECT_EQ(run(), 1);
  // The terminal index is still missing here, so this message also shows that the system company
  // file is looked at earlier.
  home.remove("C/QTA/SYSCOMP.D@@");
  script().see("System Company File (SYSCOMP.D@@) not found.").type("{Enter}");
  run();
}

TEST_F(StartUpTest, TwoStationsRefuseEachOtherOnlyWhereTheyMust) {
  TestStation second(home);
  // While the first station works in General Ledger, the second may not enter that module or
  // install another, but it may use Accounts Receivable.
  sign_on(second.script()).type("G").see("Another user is currently running General Ledger.").type("{Enter}");
  second.script().type("J{Enter}").see("not install a module").type("{Enter}");
  sign_off(second.script().type("R").see("Accounts Receivable Program Selections").type("{Esc}"));
  // The second station's session runs inside the first one's script: once while General Ledger is
  // in use, and again after Shift-F10 has left it.
  sign_on(script()).type("G").then([&] { run_suite(second); }).type("{Shift-F10}").then([&] {
    sign_off(sign_on(second.script()).type("G").see("General Ledger Program Selections").type("{Esc}"));
    run_suite(second);
  });
  sign_off(script());
  run();
}

}  // namespace
}  // namespace qta::test
