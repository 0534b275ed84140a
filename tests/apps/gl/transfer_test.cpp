/*
 * Plays two ledger functions through scripted keys: S, which posts a journal from another module's
 * directory, and J, which sums the listed companies into a parent. A test queues its screens and
 * keys first, and they take effect only when run or run_suite plays them, so a check passed to
 * then sees the program in mid-course. Afterwards the books, the files left on disk and the
 * printed report are compared. The semaphore tests ask from a second runtime on the same home
 * whether others may enter.
 */
#include "apps/common/semaphores.h"
#include "tests/apps/gl/ledger_test.h"

namespace qta::test {
namespace {

const std::string journal = "01APDATA\\AP06X.D01";

// Up to the answer that starts the posting.
Script& start_transfer(Script& script) { return start_function(script, "S").type("{Enter}{Enter}{Enter}"); }

using JournalTest = LedgerTest;

// The names of the files that match a pattern of a directory of C:\QTA.
std::vector<std::string> station_files_like(const Home& home, const std::string& pattern) {
  // A search that matches nothing is an error, not an empty list. It ends here as an empty vector,
  // as would a search that failed for another reason.
  TestStation station(home);
  std::vector<std::string> names;
  if (const auto found = station.files().find(pattern)) {
    for (const DirectoryEntry& entry : *found) names.push_back(entry.name);
  }
  return names;
}

TEST_F(JournalTest, PostsAJournalAndDeletesIt) {
  const Books before(home);
  // Two copies of the 12000 line, 2,450.00 each, name accounts that the posting has to refuse.
  // Each must be reported with its own reason and stay out of the totals.
  with_files(home, [](Runtime& rt) {
    const auto file = open_table<JournalXferRecord>(rt, journal);
    Row<JournalXferRecord> refused = file.find(" 12000").value();
    for (const char* account : {" 10000", " 33000"}) {
      refused.account_key = account;
      file.add(refused);
    }
  });
  start_transfer(script())
      .see("FILE CREATED: 06/14/94")
      .type("{Enter}")
      .see("PROCESS MORE")
      .type("Y{Enter}{Enter}");
  finish(script().see("no usable transfer file").type("{Enter}{Esc}N{Enter}"));
  run();

  const Books books(home);
  EXPECT_THAT(books.faults(), IsEmpty());
  // The credit balances the two good debits: 2,450 + 615 = 3,065. With the refused copies counted,
  // the debits would come to 7,965.
  EXPECT_EQ(books.activity(20100), -3065);
  EXPECT_EQ(station.files().find("01APDATA\\AP06X.*").error(), DosError::no_more_files);
  EXPECT_EQ(station.files().find("01GLDATA\\GL06*.*").error(), DosError::no_more_files);
  EXPECT_EQ(books.activity(33000), before.activity(33000));
  EXPECT_THAT(printed(),
              ContainsRegex("10000  Timber received +AP-06 +5  06/14/94 +2,450.00  ... ACCOUNT ERROR"));
  EXPECT_THAT(printed(), ContainsRegex("33000  Timber received[^\n]*CURRENT EARNINGS - NOT TRANSFERRED"));
  EXPECT_THAT(printed(), ContainsRegex("ENTERED: +3\r\nTOTAL DEBITS\\.+: +3,065.00"));
}

TEST_F(JournalTest, WaitsForTheModulesUsers) {
  TestStation other(home);
  start_function(other.script(), "S")
      .type("{Enter}{Enter}")
      .see("Accounts Payable files are in use")
      .type("{Enter}{F10}");
  finish(other.script());
  // The suite has to run inside this block, while the other runtime still has its share of the
  // semaphore. A failed assertion leaves only the lambda, and then the suite is not run.
  with_files(home, [&](Runtime& user) {
    int handle = 0;
    ASSERT_EQ(user.gate().tsv_semshared("01APDATA\\APUTMU.S01", handle), SemaphoreStatus::ok);
    run_suite(other);
  });
}

TEST_F(JournalTest, KeepsTheLastModuleToItselfUntilTheMainMenu) {
  // A share is refused while somebody holds the module exclusively, so false means that the
  // transfer still keeps it.
  const auto others_may_enter = [&] {
    bool shared = false;
    with_files(home, [&](Runtime& user) {
      int handle = 0;
      shared = user.gate().tsv_semshared("01APDATA\\APUTMU.S01", handle) == SemaphoreStatus::ok;
    });
    return shared;
  };
  start_transfer(script()).see("FILE CREATED").type("{Enter}").see("PROCESS MORE").type("{Enter}");
  script().see("Processing Menu").then([&] { EXPECT_FALSE(others_may_enter()); }).type("{Shift-F10}");
  sign_off(script().see("QTA Main Menu").then([&] { EXPECT_TRUE(others_may_enter()); }));
  run();
}

TEST(Journal, RunAgainAfterAStopAtAnyWritePostsNothingTwice) {
  // Each round takes a new home and stops one write later than the last. The loop ends at the
  // first nth that the posting never reaches.
  for (int nth = 1;; ++nth) {
    InstalledHome home;
    TestStation first(home);
    // The fault is armed from within the script, after the keys that open the transfer, so that no
    // write of the sign-on can be the one that stops.
    start_transfer(first.script())
        .then([&] { first.faults().stop_at_write(nth); })
        .type("{Enter}")
        .tolerate_any_course();
    run_suite(first);
    if (!first.faults().struck()) break;

    TestStation second(home);
    const auto left = [&] { return station_files_like(home, "01APDATA\\AP06X.*"); };
    // What the stop left decides the next step. With the journal still there, a second run must
    // add just what is missing; with only its companion files left, it must say that the work was
    // complete; with nothing left, no second run is needed.
    if (home.exists(in_program_directory(journal))) {
      finish(start_transfer(second.script()).type("{Enter}{Enter}"));
      run_suite(second);
    } else if (!left().empty()) {
      // Stopped while it deleted the files of a journal that it had posted whole.
      finish(start_transfer(second.script()).see("already complete").type("{Enter}{Esc}N{Enter}"));
      run_suite(second);
    }
    EXPECT_THAT(left(), IsEmpty()) << nth;
    EXPECT_THAT(station_files_like(home, "01GLDATA\\GL06*.*"), IsEmpty()) << nth;
    const Books books(home);
    EXPECT_THAT(home.read("lpt1.txt"), Not(HasSubstr("DOUBT"))) << nth;
    // An entry posted twice would show as a doubled amount, 4,900 for 12000, and a lost one as
    // zero.
    for (const auto& [account, amount] : {std::pair{12000, 2450}, {65020, 615}, {20100, -3065}}) {
      EXPECT_EQ(books.activity(account), amount) << nth;
    }
    EXPECT_THAT(books.faults(), IsEmpty()) << nth;
  }
}

using ConsolidationTest = LedgerTest;

TEST_F(ConsolidationTest, SumsTheListedCompaniesAndReportsThoseItCannot) {
  change_options(
      [](GlOptionsRecord& options) { options.consolidated[5] = "ZZ", options.consolidated[7] = "02"; }, "02");
  // The second pass must clear what the first one summed, or the parent's amounts would double and
  // no longer match those of company 01 byte for byte.
  for (int pass = 0; pass < 2; ++pass) {
    finish(start("J", "02").type("{Enter}").see("clears every amount").type("Y{Enter}"));
    run();
  }
  const Books trading(home), parent(home, "02");
  for (int number : {10100, 40010, 61000})
    EXPECT_EQ(bytes_of(parent.account(number)), bytes_of(trading.account(number)));
  EXPECT_EQ(record_of<GlBudgetRecord>(home, parent.names.budget(), " 61000").budget_this_year.sum(), 14400);
  EXPECT_THAT(
      printed(),
      ContainsRegex("ID: 01.*SUCCESSFULLY CONSOLIDATED.*RECORD NOT FOUND FOR ZZ.*02 NOT CONSOLIDATED"));

  // With 10200 gone from the parent, its beginning balance of 200.00 has no account to go to, and
  // the parent is out by 0 - 200 = -200.
  with_files(home, [&](Runtime& rt) {
    const auto master = open_table<GlMasterRecord>(rt, parent.names.master());
    master.remove(master.find(" 102002 ").value());
  });
  finish(start("J", "02").type("{Enter}Y{Enter}").see("OUT OF BALANCE BY").see("-200.00").type("{Enter}"));
  run();
  EXPECT_THAT(printed(), ContainsRegex("10200 NOT FOUND +CURRENT ACTIVITY +0.00 +BEGINNING BALANCE +200.00"));
  EXPECT_NEAR(Books(home, "02").control.system_balance, -200, 1e-6);
}

TEST_F(ConsolidationTest, GivesUpItsSemaphoreWhenItEnds) {
  const auto another_may_consolidate = [&] {
    bool alone = false;
    with_files(home, [&](Runtime& user) {
      int handle = 0;
      alone = user.gate().tsv_semexcl(consolidation_semaphore, handle) == SemaphoreStatus::ok;
    });
    return alone;
  };
  // Shows that the semaphore is free before the sign-on, so that the refusal at the menu can be
  // put down to the suite.
  script().then([&] { EXPECT_TRUE(another_may_consolidate()); });
  sign_on(script(), "02").type("GP").see("Processing Menu").then([&] {
    EXPECT_FALSE(another_may_consolidate());
  });
  script().type("J{Enter}").see("clears every amount").type("Y{Enter}");
  finish(script().see("Processing Menu").then([&] { EXPECT_TRUE(another_may_consolidate()); }));
  run();
}

}  // namespace
}  // namespace qta::test
