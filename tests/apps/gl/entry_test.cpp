/*
 * Plays the ledger's entry, deletion, repeating entry and query functions from the keyboard and
 * checks the screen, the printed reports and the books left on disk. A script is built up first
 * and played by run(), so checks of its results must follow that call. Where a test compares, a
 * Books taken before the run is the baseline for one taken after it. Most tests share the
 * fixture's home and station, while the two that make disk writes fail build their own.
 */
#include "support/day_number.h"
#include "tests/apps/gl/ledger_test.h"

namespace qta::test {
namespace {

using EntryTest = LedgerTest;

TEST_F(EntryTest, PostsABalancedBatchAndReportsIt) {
  const Books before(home);
  // Promises 2 lines and an account total of 72000. The lines go to 62000 and 10100, which makes
  // 72100, so the report has to show a difference of 0 lines and 100- in the total.
  start_session("E", "2", "72000").see("SELECT SOURCE CODE").type("6" + line("41", 620, "125.5"));
  // With one line of 125.50 the batch cannot be closed; the refusal is answered and entry goes on
  // under the same source code.
  script().type("{F10}{Enter}{F10}").see("would be out of balance").type("{Enter}6");
  // The plus sign asks for the reference after 41, which is 42. Account 10000 exists to be refused
  // here, before a proper account is picked from the list.
  script()
      .type("+{Enter}")
      .see("42")
      .type("{Enter}{Enter}10000{Enter}")
      .see("cannot take postings")
      .type("{Enter}");
  // The amount offered, -125.50, is what brings the batch to zero, so Enter is enough to accept
  // it.
  script()
      .type("{F2}{Down}{Enter}")
      .see("Cash in Bank")
      .see("-125.50")
      .type("{Enter}{Enter}{F10}{Enter}{F10}");
  finish(script());
  run();

  const Books books(home);
  EXPECT_THAT(books.faults(), IsEmpty());
  EXPECT_EQ(books.activity(62000), 125.5);
  // Both lines were entered under source code 6, so each is also kept as a repeating entry.
  EXPECT_EQ(books.repeating.size(), before.repeating.size() + 2);
  EXPECT_EQ(books.control.last_session, 2);
  EXPECT_THAT(printed(), HasSubstr("SOURCE CODE: 6 REPEATING ENTRIES"));
  EXPECT_THAT(
      printed(),
      HasSubstr("2      42        06/15/94   Test                        10100            125.50-\r\n"));
  EXPECT_THAT(printed(), ContainsRegex("2 +125.50 +125.50- +0.00 +72100\r\n.*DIFFERENCE: +0 +100-"));
}

// 64030 ends in a message about its department, while 64020 is offered for adding. The second line
// leaves its amount empty and takes the balancing -20 on 10200.
TEST_F(EntryTest, AddsAMissingAccountOfAnExistingDepartment) {
  start_session("E")
      .type("3{Enter*3}64030{Enter}")
      .see("not in the chart")
      .type("{Enter}")
      .see("department")
      .type("{Enter}");
  script()
      .type("64020{Enter}{Enter}")
      .see("ACCOUNT NOT FOUND - ADD")
      .type("Y{Enter}Shop supplies{Enter}20{Enter}{Enter}");
  finish(script().type(line("", 10200, "") + "{F10}{Enter}{F10}"));
  run();
  const Books books(home);
  EXPECT_THAT(books.faults(), IsEmpty());
  EXPECT_EQ(books.account(64020).account_title.trimmed(), "Shop supplies");
  EXPECT_EQ(books.activity(10200), -20);
}

// The session first declines the control report, which source code 9 does not allow. Period 6 of
// last year is then refused because the current period is 6: last year's periods open to
// adjustment are 07 to 12.
TEST_F(EntryTest, AdjustsLastYearsIncomeThroughRetainedEarnings) {
  const Books before(home);
  start("E")
      .type("N{Enter}{Enter*3}9")
      .see("must be listed on a control report")
      .type("Y{Enter}{Enter}P6{Enter}");
  script().see("between 07 and 12").type("{Enter}11{Enter}" + line("ADJ", 61000, "75"));
  script()
      .type("{F10}")
      .see("adjustments do not balance")
      .type("{Enter}" + line("ADJ", 20100, "") + "{F10}{Enter}{F10}");
  finish(script());
  run();
  const Books books(home);
  EXPECT_THAT(books.faults(), IsEmpty());
  // Last year's income is already closed, so the 75 on an income account has to reach the balance
  // of retained earnings, 32000, as well.
  EXPECT_EQ(books.account(32000).balance, before.account(32000).balance + 75);
  // Period 11 has not come yet this year, so its place in this_year still holds last year's figure
  // and takes the adjustment.
  EXPECT_EQ(books.account(61000).this_year[11], 75);
  EXPECT_EQ(books.account(20100).prior_adjustments, -75);
}

TEST_F(EntryTest, BeginsANewScreenAfterThirteenLines) {
  start_session("E").type("1");
  // The absence of the message is checked before each line, the thirteenth included, so it can
  // first appear after that one. Thirteen times 99999999 is 1299999987, too wide for the total,
  // hence the asterisks expected below.
  for (int count = 0; count < 13; ++count) script().not_see("SCREEN FULL").type(line("A", 10200, "99999999"));
  script().see("SCREEN FULL").see("************").type("{Enter}").not_see("Test").hang_up();
  run();
  EXPECT_THAT(Books(home).faults(), IsEmpty());
}

// Leaves two batches out of balance in two ways: three wrong passwords in the first session, a
// lost connection in the second. Both lines are debits, so the system balance must come to 10 + 20
// = 30.
TEST_F(EntryTest, CountsWhatWasPostedHoweverTheSessionEnds) {
  change_options([](GlOptionsRecord& options) { options.controller_password = "BOSS"; });
  start_session("E").type("1" + line("A", 61000, "10") + "{F10}{Enter}B");
  finish(script().type("a{Enter}{Enter}b{Enter}{Enter}c{Enter}").see("wrong three times").type("{Enter}"));
  run();
  EXPECT_THAT(printed(), HasSubstr("*** End Of Enter Transactions Control Report ***"));
  start_session("E").type("1" + line("B", 61000, "20")).hang_up();
  run();

  const Books books(home);
  EXPECT_THAT(books.faults(), IsEmpty());
  EXPECT_NEAR(books.control.system_balance, 30, 1e-6);
}

// The first line takes the date offered from the clock, the second has the same day typed as
// 122926. Both must be stored as one day number, also for a year past 1999.
TEST_F(EntryTest, GivesTheClocksDayTheNumberThatTypingItGives) {
  station.set_now({2026, 12, 29});
  const std::string typed_date = "{F9}B{Enter}{F9}122926{Enter}{F9}Test{Enter}61000{Enter}20{Enter}{Enter}";
  start_session("E").type("1" + line("A", 61000, "10") + typed_date).see("     3").hang_up();
  run();

  std::vector<int> dates;
  for (const GlTransactionRecord& each : Books(home).lines) {
    // The home comes with lines of its own; session 2 is the one this test opens.
    if (each.entry_session.value() == 2) dates.push_back(each.entry_date.value());
  }
  EXPECT_THAT(dates, testing::ElementsAre(day_number("12/29/26"), day_number("12/29/26")));
}

// Fails the first write in one round, the second in the next, and so on. Each round needs a new
// home and station, because the failure of the round before may have left its traces in the files.
TEST(Entry, ALineIsPostedWholeOrNotAtAllWhicheverWriteFails) {
  for (int nth = 1;; ++nth) {
    InstalledHome home;
    TestStation station(home);
    // The fault is set from within the script, once the opening questions are answered, so that
    // write 1 is counted from the entry of the line and not from the sign-on.
    start_function(station.script(), "E").type("N{Enter}{Enter*3}6").then([&] {
      station.faults().fail_write(nth);
    });
    bool reported = false;
    station.script().type(line("A", 61000, "10")).then([&] {
      reported = contains(station.screen(), "SYSTEM ERROR");
    });
    station.script().hang_up();
    run_suite(station);
    EXPECT_THAT(Books(home).faults(), IsEmpty()) << "write " << nth;
    // The rounds end when no write was struck and no error was shown: nth has then passed the last
    // write that the line and the hang-up make.
    if (!reported && !station.faults().struck()) break;
  }
}

TEST(Entry, AFullDiskIsNamedWithItsDriveAndNothingIsPosted) {
  InstalledHome home;
  const Books before(home);
  TestStation station(home);
  start_function(station.script(), "E").type("N{Enter}{Enter*3}6").then([&] {
    station.faults().fill_disk_at_write(1);
  });
  std::string screen;
  // The screen is copied at this point of the script because the later hang-up would leave nothing
  // to examine.
  station.script().type(line("A", 61000, "10")).then([&] { screen = station.screen(); });
  station.script().hang_up();
  run_suite(station);
  EXPECT_THAT(screen, testing::HasSubstr("SYSTEM ERROR")) << screen;
  EXPECT_THAT(screen, testing::HasSubstr("drive C: is full")) << screen;
  EXPECT_THAT(screen, testing::HasSubstr("Nothing was posted")) << screen;
  EXPECT_EQ(Books(home).lines.size(), before.lines.size());
}

using DeletionTest = LedgerTest;

// The line of 86.45 on 64010 cannot go alone. A mark on 63000 is set and taken back, which the 300
// still there confirms, and the line on 10100 then balances the deletion. The report's account
// total is 64010 + 10100 = 74110.
TEST_F(DeletionTest, RemovesMarkedLinesOnceTheyBalance) {
  const Books before(home);
  start_session("X", "2")
      .type("64010{Enter}")
      .see("Sandpaper")
      .type("Y{Enter}{Enter}{F10}")
      .see("out of balance")
      .type("{Enter}");
  script().type("630{Enter}Y{Enter}{Enter}630{Enter}{Esc}C{Enter}");
  script()
      .type("101{Enter}")
      .not_see("May")
      .type("{Enter}Y{Enter}{Esc}N{Enter}{F10}")
      .see("86.45")
      .type("{Enter}");
  finish(script());
  run();
  const Books books(home);
  EXPECT_THAT(books.faults(), IsEmpty());
  EXPECT_EQ(books.lines.size(), before.lines.size() - 2);
  EXPECT_EQ(books.activity(63000), 300);
  EXPECT_THAT(printed(), ContainsRegex("1  1045     06/03/94 Sandpaper and glue +1 +64010 +86.45\r\n"));
  EXPECT_THAT(printed(), ContainsRegex("TOTAL CREDITS +86.45- +ACTUAL +2 +74110"));
}

TEST_F(DeletionTest, TakesOverTheMarksOfASessionThatWasCutOffAndFreesImportedLines) {
  const Books before(home);
  // Puts in a line as an import would leave it, without its reference key. The amount is zero, so
  // the balances compared later are not disturbed.
  with_files(home, [&](Runtime& rt) {
    GlTransactionRecord imported = before.lines.back();
    imported.account_key = " 10200";
    imported.amount = 0;
    const auto file = open_table<GlTransactionRecord>(rt, before.names.transactions());
    file.rt_addrec(bytes_of(imported), imported.keys_without_reference());
  });
  // Marks the rent and cuts the connection. A mark alone must not alter the control record, which
  // is compared byte for byte.
  start_session("X").type("610{Enter}Y{Enter}").hang_up();
  run();
  EXPECT_EQ(bytes_of(Books(home).control), bytes_of(before.control));

  // The rent is still marked: the balance is without it, and its answer is Y unless it is changed.
  start_session("X")
      .see("SYSTEM BALANCE:    -1200.00")
      .type("610{Enter}")
      .see("Rent, 14 Sawmill Lane")
      .type("{Enter}{Enter}");
  script()
      .type("101{Enter}Y{Enter}{Esc}N{Enter}102{Enter}Y{Enter}{Enter}{F10}")
      .see("TRANS.")
      .type("{Enter}");
  finish(script());
  run();

  const Books after(home);
  // One line was added and three are deleted, the rent, its counterpart on 10100 and the imported
  // one: two fewer than before.
  EXPECT_EQ(after.lines.size(), before.lines.size() - 2);
  EXPECT_EQ(after.activity(61000), before.activity(61000) - 1200);
  EXPECT_EQ(after.activity(10100), before.activity(10100) + 1200);
  EXPECT_EQ(after.control.system_balance, before.control.system_balance);
  EXPECT_THAT(printed(), ContainsRegex("TOTAL CREDITS +1,200.00- +ACTUAL +3 +"));
  with_files(home, [&](Runtime& rt) {
    const auto file = open_table<GlTransactionRecord>(rt, before.names.transactions());
    EXPECT_EQ(file.active_records(), after.lines.size());
    // No record may be found under the mark key any more, or the next deletion session would take
    // over a leftover mark.
    EXPECT_FALSE(file.rt_keyread(ReadMode::first, {GlTransactionRecord::mark_key_number}));
  });
  EXPECT_EQ(records_of<GlTransactionRecord>(home, before.names.transactions(), 2).size(), after.lines.size());
}

using RepeatingTest = LedgerTest;

// Raising the rent from 1200 to 1250 leaves a difference of 50.00 until the line on 10100 becomes
// -1250. The line on 630 is deleted and then restored, which the report shows as DEL and UND. The
// posted 1200 on 61000 must stay.
TEST_F(RepeatingTest, EditsAndRemovesLinesWithoutTouchingThePostedOnes) {
  const Books before(home);
  start("Z")
      .type("{Enter}{Enter}610{Enter}E{Enter}{Enter}1250{F10}")
      .see("50.00")
      .type("{Enter}{F10}")
      .see("out of balance");
  script().type(
      "{Enter}101{Enter}E{Enter}{Enter}-1250{F10}{Enter}630{Enter}D{Enter}{Enter}630{Enter}S{Enter}{Enter}");
  finish(script().type("800{Enter}E{Enter}D{Enter}{Enter}225{Enter}D{Enter}{Enter}{F10}"));
  run();
  const Books books(home);
  EXPECT_THAT(books.faults(), IsEmpty());
  EXPECT_EQ(books.activity(61000), 1200);
  // Stops the test when the count is wrong, since front() of an empty vector is undefined.
  ASSERT_EQ(books.repeating.size(), 4);
  EXPECT_EQ(books.repeating.front().amount, -1250);
  EXPECT_THAT(
      printed(),
      ContainsRegex("1,250.00  NEW\r\n +Rent, 14 Sawmill Lane +1,200.00  OLD.*300.00  DEL.*300.00  UND"));
}

using QueryTest = LedgerTest;

// Period 7 lies beyond the current one, and an end of 3 comes before the start of 4; both are
// refused before the span from 4 to 5 is accepted.
TEST_F(QueryTest, ShowsAndPrintsAnAccountForASpan) {
  start("Q")
      .type("R7{Enter}")
      .see("between 1 and the current")
      .type("{Enter}4{Enter}3{Enter}")
      .see("cannot come before");
  script()
      .type("{Enter}5{Enter}620{Enter}")
      .see("DETAIL ACCOUNT")
      .see("1615.12")
      .type("{Enter}")
      .see("264.90")
      .not_see("331.07");
  script()
      .type("{Enter}620{Enter}P{Enter}{Enter}{Esc}A101{Enter}{Enter}")
      .see("CONTINUE (Y/N)")
      .type("N{Enter}{Esc}{F10}");
  finish(script());
  run();
  // The opening balance and the span's detail must add up to the closing figure: 1,131.89 + 483.23
  // = 1,615.12.
  EXPECT_THAT(
      printed(),
      ContainsRegex(
          "62000 +Utilities +DETAIL ACCOUNT +1,131.89.*DETAIL TOTAL: +483.23 \\*.*YTD TOTAL: +1,615.12"));
}

TEST_F(LedgerTest, TellsADamagedFileFromAMissingOneAndFromOneInUse) {
  const std::string index = "C/QTA/01GLDATA/GL01MST.K01";
  {
    // Another station keeps the file's latch for longer than a latch is awaited.
    TestStation other(home);
    // Opened with deny_none so that the other station does not bar the file from being opened;
    // what the program has to wait for is the latch alone. Latch and station end with this block,
    // before the index is damaged.
    const auto kept =
        other.files().open("C:\\QTA\\01GLDATA\\GL01MST.K01", {Access::read_write, Sharing::deny_none});
    ASSERT_TRUE(kept);
    const Latch latch(**kept, LatchMode::exclusive);
    finish(start("E").see("A file of the General Ledger is in use by another program.").type("{Enter}"));
    run();
  }
  const std::string sound = home.read(index);
  // Overwrites the first 16 bytes and keeps the length, so the file is present and of the right
  // size but its header is unusable.
  home.write(index, std::string(16, 'X') + sound.substr(16));
  finish(
      start("E").see("General Ledger Master File for 01 is damaged.  Restore it from your").type("{Enter}"));
  run();
  home.remove(index);
  finish(start("E").see("General Ledger Master File for 01 not found.").type("{Enter}"));
  run();
}

TEST_F(LedgerTest, WithoutMenusTheProgramOffersItsOwnList) {
  change_options([](GlOptionsRecord& options) { options.module_flag = 'N'; });
  start("Q").type("{Shift-F10}").see("General Ledger Program Selections").see("L - List Chart").type("E");
  script()
      .see("Enter Transactions")
      .see("CONTROL REPORT")
      .type("{Shift-F10}T")
      .see("GLSHOW.RTM not found")
      .type("{Enter}");
  // Signs off directly, because finish() waits for the Processing Menu, which does not appear when
  // the program runs from its own list.
  sign_off(script().type("{Shift-F10}"));
  run();
}

}  // namespace
}  // namespace qta::test
