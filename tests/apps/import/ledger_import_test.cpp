/*
 * Runs the ledger import on an installed set of books and judges it by the books before and after,
 * the transfer files left on disk, the printed report and the name of the next program. The
 * fixture reads the books once, at construction, and differences are measured from there. A test
 * queues keys and expected messages on script(), calls load(), then reads the books afresh. Two
 * suites stand apart from the fixture: one stops the run at each write in turn and runs it again,
 * the other calls the date rules directly.
 */
#include "apps/import/ledger_import.h"

#include "apps/import/ledger_rules.h"
#include "records/solo_company_record.h"
#include "tests/apps/import/import_test.h"

namespace qta::test {
namespace {

using imports::LedgerLoader;

// Everything but the amount, account, date and period is fixed, so two calls with equal arguments
// give equal records. That lets a test rebuild an expected transfer file byte for byte.
GlTransferRecord line(const char* date, int account, double amount, const char* period = "06") {
  GlTransferRecord record{.line_date = Text<8>(date),
                          .line_account = Text<6>(account_key_of(account)),
                          .line_reference = Text<8>("REF"),
                          .line_period = Text<2>(period)};
  record.line_amount = amount;
  return record;
}

class LedgerImportTest : public ImportTest {
 protected:
  // Returns the name of the program the import hands over to. Keys must already be queued on
  // script(), because the whole dialogue runs inside this call.
  std::string load(LedgerLoader loader = LedgerLoader::current_period) {
    return run_alone([loader](Station& its) { return imports::run_ledger_import(its, loader); });
  }

  std::vector<GlTransactionRecord> new_lines(const Books& after) const {
    std::vector<GlTransactionRecord> lines = after.lines;
    // A run posts under the next session number of the books as they were before it. A run that
    // posts nothing leaves that number unused, so lines posted by a repeat run are still found
    // here.
    std::erase_if(lines, [&](const auto& one) { return one.entry_session != before.control.next_session(); });
    return lines;
  }

  // Read during construction, before a test body can change anything in home. Reading it later
  // would make the comparisons measure the run against itself.
  const Books before{home};
};

TEST_F(LedgerImportTest, PostsTheSampleAsOneSessionAndMovesPostDatedLines) {
  // Has to be read first, since a finished run deletes the transfer file.
  const std::string waiting = home.read(ledger_transfer);
  start_from_menu("GP2").see("created on 06/14/94").type("{Enter}{Enter}").see("post-date").type("{Enter}");
  finish_at_menu();

  const Books after(home);
  EXPECT_THAT(after.faults(), IsEmpty());
  EXPECT_DOUBLE_EQ(after.activity(65020), before.activity(65020) + 42.50);
  EXPECT_DOUBLE_EQ(after.activity(23000), before.activity(23000) - 150);
  ASSERT_EQ(new_lines(after).size(), 4U);
  EXPECT_EQ(new_lines(after).front().source_code, 'P');
  EXPECT_FALSE(home.exists(ledger_transfer));
  EXPECT_FALSE(home.exists("C/QTA/01GLDATA/PSGL06X.$01"));
  // Offset 5 * 128 skips the header and the four lines that post; the last two lines must arrive
  // unchanged. The new header counts 2 lines written and 0 posted.
  EXPECT_EQ(home.read(next_ledger_transfer),
            padded("PSGL07X.D01 06/15/94        000000002000000000", 128) + waiting.substr(5 * 128));
  EXPECT_THAT(printed(),
              HasSubstr(" 10200    Paid out: market flyers     TILL-31     P   06/10/94          42.50-"
                        "            *** SUCCESSFULLY TRANSFERRED ***"));
  // The credits are 42.50 to account 10200 and 150 to 23000, together 192.50. The pattern needs a
  // dot that also matches line ends, as the totals stand on several lines.
  EXPECT_THAT(printed(),
              ContainsRegex("transferred....:     4 +Total Debits.:        192.50.*"
                            "NOT transferred:     2 +Total Credits:        192.50-.*PSGL07X.D01' "));
}

TEST_F(LedgerImportTest, RefusesBadLinesOnTheReportAndPassesOverPostedOnes) {
  GlTransferRecord posted = line("06/01/94", 61000, 5);
  posted.line_posted = 'Y';
  // One line for each reason to refuse: a day that does not exist, an amount that is no number, a
  // missing account and the current earnings account. Then come a line already marked posted, a
  // good one dated on the period's last day, and a tail shorter than a record.
  write_transfer(home, ledger_transfer,
                 std::vector{line("02/30/94", 61000, 1), line("06/01/94", 61000, not_a_number),
                             line("06/01/94", 10000, 2), line("06/01/94", 33000, 3), posted,
                             line("06/30/94", 61000, 7.005)},
                 "half a record");
  script().type("{Enter}{Enter}");
  EXPECT_EQ(load(), "IMPORT.RTM");

  // The 2 transferred are the line marked posted and the good one: 5 + 7.01 = 12.01. The four
  // refused lines and the short record make 5, and 2 + 5 = 7. [^\n]* keeps account 33000 and its
  // message on one printed line.
  EXPECT_THAT(printed(),
              ContainsRegex("DATE ERROR.*AMOUNT ERROR.*ACCOUNT ERROR.*33000[^\n]*CURRENT EARNINGS - "
                            "NOT TRANSFERRED.*EARLIER RUN.*SUCCESSFULLY.*SHORT RECORD.*"
                            "transferred....:     2 +Total Debits.:         12.01.*"
                            "NOT transferred:     5.*transactions\\.+:     7.*"
                            "1 of the transactions transferred was transferred by an earlier run"));
  EXPECT_DOUBLE_EQ(Books(home).activity(33000), before.activity(33000));
  // Only 7.01 is added, 7.005 rounded to cents. The 5 of the line marked posted counts in the
  // report's totals but must not reach the books a second time.
  EXPECT_DOUBLE_EQ(Books(home).activity(61000), before.activity(61000) + 7.01);
  EXPECT_FALSE(home.exists(ledger_transfer));
  EXPECT_FALSE(home.exists(next_ledger_transfer));
}

// Lines of groups of 200 that come back to the same accounts again and again, with one in between whose
// account is missing: each posts to its own account as the group holds it so far.
TEST_F(LedgerImportTest, PostsEachOfManyLinesOfTheSameAccountsOnWhatTheLinesBeforeLeft) {
  std::vector<GlTransferRecord> lines;
  for (int number = 0; number < 450; ++number) {
    // Puts the refused line at index 300, inside the second group, so good lines of that group
    // stand on both sides of it. The file holds 451 lines, of which 450 post.
    if (number == 300) lines.push_back(line("06/01/94", 10000, 2));
    lines.push_back(number % 2 == 0 ? line("06/01/94", 61000, 1.25) : line("06/01/94", 62000, -1.25));
  }
  write_transfer(home, ledger_transfer, lines);
  script().type("{Enter}{Enter}");
  load();

  const Books after(home);
  EXPECT_THAT(after.faults(), IsEmpty());
  EXPECT_EQ(new_lines(after).size(), 450U);
  // Half of the 450 lines go to each account, 225 * 1.25 = 281.25. A line that started from the
  // balance on disk instead of the one its group holds would lose the amounts before it.
  EXPECT_DOUBLE_EQ(after.activity(61000), before.activity(61000) + 225 * 1.25);
  EXPECT_DOUBLE_EQ(after.activity(62000), before.activity(62000) - 225 * 1.25);
  EXPECT_THAT(printed(), ContainsRegex("ACCOUNT ERROR.*transferred....:   450 .*NOT transferred:     1"));
}

TEST_F(LedgerImportTest, AddsToAWaitingFileAndLeavesTheSessionNumberWhenNothingPosts) {
  write_transfer(home, next_ledger_transfer, std::vector{line("07/02/94", 61000, 1)});
  write_transfer(home, ledger_transfer, std::vector{line("07/01/94", 61000, 2)});
  script().type("{Enter}{Enter}").see("no transactions found").type("{Enter}{Enter}");
  load();

  // The line already waiting stays first and the moved one follows it, under a header that counts
  // both. Both carry period 06, so it is the date after the period's end that moves a line, not
  // its period field.
  EXPECT_EQ(home.read(next_ledger_transfer),
            transfer_file_content("PSGL07X.D01", "06/14/94",
                                  std::vector{line("07/02/94", 61000, 1), line("07/01/94", 61000, 2)}));
  // Comparing the whole control record shows that a run which only moves lines uses up no session
  // number.
  EXPECT_EQ(bytes_of(Books(home).control), bytes_of(before.control));
}

TEST_F(LedgerImportTest, PostsEveryDateUnlessTheParametersAskForMoving) {
  // With the parameter file empty nothing asks for moving, so the two post-dated lines of the
  // sample post with the other four.
  home.write("C/QTA/IMPORT.PAR", "");
  script().type("{Enter}{Enter}");
  load();
  EXPECT_EQ(new_lines(Books(home)).size(), 6U);
}

TEST_F(LedgerImportTest, PostsTheWriteUpsLinesToTheirOwnPeriods) {
  block.addon_code = "JX";
  block.title_text = "WRITEUP.DAT";
  // The file's name comes from title_text in the hand-over block, and the different name in its
  // header does not stop this loader. The four lines are one of an earlier period this year, one
  // of last year, one of the current period and one with a blank period, which is refused.
  home.write(
      "C/QTA/WRITEUP.DAT",
      transfer_file_content("OTHER.DAT", "06/14/94",
                            std::vector{line("04/10/94", 61000, 10, "04"), line("03/10/93", 62000, 20, "03"),
                                        line("06/10/94", 10100, -30), line("06/10/94", 10100, 1, "  ")}));
  script().type("{Enter}{Enter}");
  EXPECT_EQ(load(LedgerLoader::with_prior_periods), "JXBRIDGE.RTM");

  const Books after(home);
  EXPECT_EQ(block.entry_flag, 'N');
  // The current activity of 61000 stays as it was, because its line belongs to period 04 and goes
  // into that period's figure.
  EXPECT_EQ(after.activity(61000), before.activity(61000));
  EXPECT_DOUBLE_EQ(after.account(61000).this_year[4], before.account(61000).this_year[4] + 10);
  EXPECT_DOUBLE_EQ(after.account(62000).last_year[3], before.account(62000).last_year[3] + 20);
  // The line for last year also carries its 20 into the balance of account 32000.
  EXPECT_DOUBLE_EQ(after.account(32000).balance, before.account(32000).balance + 20);
  std::vector<std::string> lines;
  for (const auto& one : new_lines(after))
    lines.push_back(one.source_code + one.reference.str() + one.posting_period.str());
  // The current period's line comes first although it is third in the file. The lines for other
  // periods follow with source code 9 and a reference made from the add-on code, in place of their
  // own REF.
  EXPECT_THAT(lines, ElementsAre("PREF     06", "9JX-PPA  04", "9JX-PPA  03"));
  EXPECT_THAT(printed(), ContainsRegex("From Jexmoor.*PERIOD ERROR"));
  EXPECT_FALSE(home.exists("C/QTA/WRITEUP.DAT"));
}

TEST_F(LedgerImportTest, FindsTheDataOfASingleUserInstallation) {
  block.mode_letter = 'S';
  script().see("The Company file for 01 cannot be found.").type("{Enter}");
  load();

  // The first run fails because this mode looks for the company in a file of its own. Once
  // COMP.D01 holds a record with the company's name and its ledger path, the same run goes
  // through.
  with_files(home, [](Runtime& rt) {
    SoloCompanyRecord company{.company_name = Text<25>("On Its Own")};
    company.module_flags = "Y";
    company.module_paths[0] = "C:\\QTA\\01GLDATA\\";
    ASSERT_EQ(rt_create(rt, "COMP.D01", SoloCompanyRecord::layout()), ST_OK);
    open_table<SoloCompanyRecord>(rt, "COMP.D01").add(company);
  });
  script().type("{Enter*3}");
  load();
  EXPECT_THAT(printed(), ContainsRegex("On Its Own.*SUCCESSFULLY"));
}

TEST_F(LedgerImportTest, PostsNothingFromAFileWhoseHeaderIsNotAccepted) {
  const std::string lines = home.read(ledger_transfer).substr(128);
  // The two nine-digit numbers are lines written and lines posted. More posted than written (9 of
  // 6) is invalid, and 7 written with only 6 present is incomplete. The last header is in order,
  // so that run gets as far as the question and is left there with Esc.
  const std::pair<const char*, const char*> cases[] = {
      {"", "Invalid Transfer file."},
      {"PSGL06X.D01 06/14/94        000000000000000000", "No transactions have been written"},
      {"PSGL06X.D01 06/14/94        000000015000000015", "There are no transactions left to post."},
      {"PSGL06X.D01 06/14/94        000000006000000009", "Invalid Transfer file."},
      {"PSGL06X.D01 06/14/94        000000007000000000", "This Transfer file is incomplete"},
      {"PSGL05X.D01 06/14/94        000000006000000000", "created for transfer to period 05"},
      {"PSGL06X.D02 06/14/94        000000006000000000", "renamed from PSGL06X.D02 to PSGL06X.D01."},
      {"PSGL06X.D01 06/14/94        000000006000000000", "Is this the correct data?"},
  };
  for (const auto& [header, message] : cases) {
    home.write(ledger_transfer, padded(header, 128) + lines);
    script().see(message).type("{Esc}");
    EXPECT_EQ(load(), "IMPORT.RTM");
    EXPECT_TRUE(home.exists(ledger_transfer));
  }
  // Eleven bytes are less than the 128 of a header, so the read itself fails before any field is
  // looked at.
  home.write(ledger_transfer, "PSGL06X.D01");
  script().see("Cannot read the Transfer file.").type("{Enter}");
  load();
  EXPECT_THAT(new_lines(Books(home)), IsEmpty());
}

TEST_F(LedgerImportTest, ReportsLinesThatCouldNotBeWrittenAndKeepsTheFileForTheNextRun) {
  write_transfer(home, ledger_transfer, std::vector{line("06/01/94", 61000, 1), line("06/01/94", 62000, 2)});
  // The first write makes the record of the run's progress; the third makes room for the lines' change.
  script().type("{Enter}").then([&] { station.faults().fail_write(3); }).type("{Enter}");
  script().see("attempting to post: drive C: is full.").type("{Enter}");
  script().see("Some transactions could not be written").type("{Enter}");
  load();

  // The report has already called both lines transferred when the write fails, so the correction
  // has to follow below them.
  EXPECT_THAT(printed(),
              HasSubstr("SUCCESSFULLY TRANSFERRED ***\r\n*** 2 of the transactions above could not be "
                        "written after all"));
  EXPECT_THAT(new_lines(Books(home)), IsEmpty());
  EXPECT_THAT(Books(home).faults(), IsEmpty());
  // The lines start at 128 and 256, behind the header. Both marks must still be blank, or the next
  // run would take the lines for posted and skip them.
  const std::string kept = home.read(ledger_transfer);
  EXPECT_EQ(record_from<GlTransferRecord>(kept.substr(128)).line_posted, ' ');
  EXPECT_EQ(record_from<GlTransferRecord>(kept.substr(256)).line_posted, ' ');

  // A second station on the same home has no failing write set, so it shows that the kept file can
  // be posted in full, and once only.
  TestStation again(home);
  again.script().type("{Enter}{Enter}").tolerate_any_course();
  HandOverBlock again_block = handed_over();
  test::run_alone(
      again, [](Station& its) { return imports::run_ledger_import(its, LedgerLoader::current_period); },
      again_block);
  EXPECT_FALSE(home.exists(ledger_transfer));
  EXPECT_EQ(new_lines(Books(home)).size(), 2U);
  EXPECT_THAT(Books(home).faults(), IsEmpty());
}

TEST_F(LedgerImportTest, CountsOnlyTheLinesOfGroupsThatReachedTheDisk) {
  write_transfer(home, ledger_transfer, std::vector{line("06/01/94", 61000, 1), line("06/01/94", 62000, 2)});
  script().type("{Enter}").then([&] { station.faults().fail_write(3); }).type("{Enter}");
  script().see("attempting to post: drive C: is full.").type("{Enter}");
  script().see("Some transactions could not be written").type("{Enter}");
  load();

  // Both lines were in the one group that failed, so the totals must stay at zero instead of
  // showing the 1 and 2 that were read.
  EXPECT_THAT(new_lines(Books(home)), IsEmpty());
  // The screen shows the same totals, group by group as each reaches the disk.
  EXPECT_THAT(printed(), ContainsRegex("transferred....:     0 +Total Debits.: +0\\.00.*"
                                       "NOT transferred:     2 +Total Credits: +0\\.00"));
}

TEST_F(LedgerImportTest, KeepsTheFileWhileItsReportCannotBeWritten) {
  // Writing a file beneath lpt1.txt turns that name into a directory, so the report cannot be
  // opened there. The four lines still post, but the transfer file has to stay until its report is
  // written.
  home.write("lpt1.txt/in-the-way", "");
  script().type("{Enter*3}").tolerate_any_course().type("{Esc*8}");
  load();
  EXPECT_TRUE(home.exists(ledger_transfer));
  EXPECT_EQ(new_lines(Books(home)).size(), 4U);
}

TEST(LedgerImportRerun, ReportsTheWholeFileAfterAStopAtAnyWrite) {
  // Whether the stop came.
  const auto load = [](const Home& home, int stop_at) {
    TestStation station(home);
    if (stop_at > 0) station.faults().stop_at_write(stop_at);
    station.script().type("{Enter*12}").tolerate_any_course();
    HandOverBlock block = handed_over();
    run_alone(
        station, [](Station& its) { return imports::run_ledger_import(its, LedgerLoader::current_period); },
        block);
    return station.faults().struck();
  };
  bool finished_a_stopped_run = false;
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    InstalledHome home;
    // The loop ends at the first number beyond the writes a whole run makes, as the stop then
    // never comes.
    if (!load(home, nth)) break;
    // When the file is already gone, the stop came after the work was done and there is nothing to
    // run again.
    if (!home.exists(ledger_transfer)) continue;
    // Emptied so that the checks read the second run's report alone, which must cover all 6 lines
    // whichever run posted them.
    home.write("lpt1.txt", "");
    load(home, 0);
    const std::string report = home.read("lpt1.txt");
    EXPECT_THAT(report, Not(HasSubstr("DOUBT")));
    finished_a_stopped_run = finished_a_stopped_run || contains(report, "EARLIER RUN");
    EXPECT_THAT(report, ContainsRegex("transferred....:     4 +Total Debits.:        192.50.*"
                                      "NOT transferred:     2 +Total Credits:        192.50-.*"
                                      "transactions\\.+:     6 +Difference...: +0\\.00\r"));
  }
  // Without this the test would also pass if no stop had ever fallen between posting and the end
  // of the run.
  EXPECT_TRUE(finished_a_stopped_run);
}

TEST(LedgerRules, ReadTwoDigitYearsAcrossTheCentury) {
  // The first period ends on 10/31, so fiscal year 94 starts on 10/01/93 and year 00 on 10/01/99.
  // With two periods in the year, the one after 02 is 1.
  GlOptionsRecord options{.current_period = Text<2>("02"), .periods_in_year = Text<2>("02")};
  options.period_ends = {Text<5>("10/31"), Text<5>("03/31")};
  for (const auto& [year, start] : {std::pair{"94", "10/01/93"}, {"05", "10/01/04"}, {"00", "10/01/99"}}) {
    options.fiscal_year = year;
    EXPECT_EQ(date_text(imports::FYSTART(options, "06/15/94")), start);
  }
  EXPECT_EQ(imports::next_period(options), 1);

  // A line moves only when dated after the period's end, so 12/31/99 stays. 01/01/00 moves because
  // it is read as 2000; compared as 1900 it would count as long past.
  const imports::LedgerRules rules{.moves_post_dated = true, .period_end = day_number("12/31/99")};
  EXPECT_FALSE(rules.moves(line("12/31/99", 61000, 1)));
  EXPECT_TRUE(rules.moves(line("01/01/00", 61000, 1)));
}

}  // namespace
}  // namespace qta::test
