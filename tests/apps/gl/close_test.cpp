/*
 * Closes ledger periods under good and bad conditions and reads the books back from disk to see
 * which period they are in and whether they are whole. A close builds a new generation of files,
 * and the current period in the options tells whether it took effect, so the sweeps judge by that.
 * The last test enters a full year and compares its balances with those that a separate accounting
 * program works out from the same entries.
 */
#include <cstdio>
#include <map>
#include <random>

#include "support/day_number.h"
#include "support/number_picture.h"
#include "tests/apps/gl/ledger_test.h"

namespace qta::test {
namespace {

using CloseTest = LedgerTest;

TEST_F(CloseTest, RefusesAnUnbalancedLedgerAndAFullDisk) {
  start_session("E").type("1" + line("A", 61000, "12.34")).hang_up();
  run();
  finish(start("C").see("The Ledger is out of balance by 12.34").type("{Enter}"));
  run();
  // The ledger is still out of balance by 12.34, but the lack of room is reported first.
  start("C").see("too little room").type("{Enter}").hang_up();
  station.faults().report_space({60, 512});
  run();
  EXPECT_EQ(Books(home).options.current_period.str(), "06");
}

TEST_F(CloseTest, ResetsControlTotalsThatAreWrong) {
  const Books before(home);
  with_files(home, [&](Runtime& rt) {
    // Works on a copy of the control record, changes two totals and writes it back at its own
    // position, so the rest of the record stays right.
    GlControlRecord control = before.control;
    control.account_hash = 1234;
    control.file_line_count = 7;
    open_table<GlMasterRecord>(rt, before.names.master())
        .rt_rewrite(control.record_position, bytes_of(control));
  });
  start("C").type("{Enter}").see("Account Hash Total - Control: 1234  ").type("{Enter}");
  finish(script().see("Number Of Transactions - Control: 13     Actual: 98").type("{Enter}"));
  run();
  EXPECT_THAT(Books(home).faults(), IsEmpty());
}

// A line that a deletion stopped in its middle left marked comes into the new period as a line like any
// other.
TEST_F(CloseTest, CarriesALineMarkedForDeletionIntoTheNewPeriodWithoutItsMark) {
  const Books before(home);
  GlTransactionRecord carried = before.lines.front();
  with_files(home, [&](Runtime& rt) {
    const Table<GlTransactionRecord> lines = open_table<GlTransactionRecord>(rt, before.names.transactions());
    for (Row<GlTransactionRecord> line : lines.scan(GlTransactionRecord::account_key_number)) {
      // Copied before the mark is set, so this is the line as it should look in the new period.
      carried = line;
      line.line_flag = GlTransactionRecord::marked;
      lines.rewrite(line);
      break;
    }
  });
  finish(start("C").type("{Enter}"));
  run();

  const Books after(home);
  EXPECT_EQ(after.options.current_period.str(), "07");
  EXPECT_THAT(after.faults(), IsEmpty());
  EXPECT_THAT(after.lines, testing::Each(testing::Field(&GlTransactionRecord::line_flag, ' ')));
  // The line must arrive exactly once: neither dropped because of its mark nor written twice.
  EXPECT_EQ(
      std::ranges::count_if(
          after.lines, [&](const GlTransactionRecord& line) { return bytes_of(line) == bytes_of(carried); }),
      1);
}

// The parameter picks every fourth fault, so that the sweep can run on several processors.
class CloseSweep : public testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(, CloseSweep, testing::Range(1, 5));

TEST_P(CloseSweep, LeavesTheOldPeriodWholeWhereverItStopsOrFails) {
  // Runs one close on a station of its own and returns the number of writes and the last screen.
  // The fault is armed just before the key that starts the close, and the final step accepts
  // whatever course the dialogue took.
  const auto close = [](const Home& home, const std::function<void(DiskFaults&)>& order_fault) {
    TestStation station(home);
    start_function(station.script(), "C").then([&] { order_fault(station.faults()); }).type("{Enter}");
    std::string screen;
    station.script().then([&] { screen = station.screen(); }).tolerate_any_course();
    run_suite(station);
    return std::pair{station.faults().writes(), screen};
  };
  InstalledHome reference;
  const Books before(reference);
  // A fault at the millionth write is never reached, so this close succeeds and tells how many
  // writes there are to sweep.
  const int writes = close(reference, [](DiskFaults& faults) { faults.fail_write(1'000'000); }).first;
  const Books after(reference);
  ASSERT_EQ(after.options.current_period.str(), "07");

  InstalledHome home;
  const std::string options = in_program_directory("01GLDATA\\GLCOMP.D01");
  const std::string old_options = home.read(options);
  // Odd numbers stop the station and even ones fail a write: 5 stops at write 3, and 6 fails write
  // 3. Steps of four keep the parity, so parameters 1 and 3 cover the stops, and 2 and 4 the
  // failures.
  for (int nth = GetParam(); nth <= 2 * writes; nth += 4) {
    const bool stops = nth % 2;
    const std::string screen = close(home, [&](DiskFaults& faults) {
                                 stops ? faults.stop_at_write((nth + 1) / 2) : faults.fail_write(nth / 2);
                               }).second;
    const Books books(home);
    const bool closed = books.options.current_period == "07";
    EXPECT_THAT(books.faults(), IsEmpty()) << nth;
    EXPECT_EQ(books.lines.size(), (closed ? after : before).lines.size()) << nth;
    // A failed write that prevents the close must be reported on the screen. A station that was
    // stopped cannot report anything.
    EXPECT_TRUE(closed || stops || contains(screen, "ERROR")) << nth << screen;
    // Sets the home back for the next round: the old options return it to period 06, and without
    // the new generation's files the close does not ask about files that exist already.
    home.write(options, old_options);
    for (const char* piece : {"MST", "TRN", "RPT"})
      home.remove(std::string("C/QTA/01GLDATA/GL02") + piece + ".D01");
  }
}

// Wherever the disk fills, the close says so and takes back the new generation, which would only be in the
// way.
TEST(CloseOnAFullDisk, SaysSoAndLeavesTheOldPeriodWhole) {
  const std::string new_generation = "C/QTA/01GLDATA/GL02";
  int refusals = 0;
  // Tries writes 1, 4, 7 and so on up to 67, which makes 23 rounds, each in a new home.
  for (int nth = 1; nth < 70; nth += 3) {
    InstalledHome home;
    TestStation station(home);
    start_function(station.script(), "C")
        .then([&] { station.faults().fill_disk_at_write(nth); })
        .type("{Enter}");
    std::string screen;
    station.script().then([&] { screen = station.screen(); }).tolerate_any_course();
    run_suite(station);
    const Books books(home);
    EXPECT_THAT(books.faults(), IsEmpty()) << nth;
    // The close was completed in spite of the fault, so there is no refusal to look for.
    if (books.options.current_period == "07") continue;
    ++refusals;
    EXPECT_TRUE(contains(screen, "too little room")) << nth << screen;
    for (const char* piece : {"MST", "TRN", "DPT", "BGT", "RPT"}) {
      EXPECT_FALSE(home.exists(new_generation + piece + ".D01") ||
                   home.exists(new_generation + piece + ".K01"))
          << nth << piece;
    }
  }
  // Guards against a loop in which nearly every close succeeded and the checks above were skipped.
  EXPECT_GT(refusals, 10);
}

TEST_F(CloseTest, CanBeRunAgainAfterAnInterruption) {
  // By this write the new generation already exists, which the second run shows by asking about
  // it.
  start("C").then([&] { station.faults().stop_at_write(52); }).type("{Enter}").tolerate_any_course();
  run();
  TestStation again(home);
  finish(start_function(again.script(), "C")
             .type("{Enter}")
             .see("exists already")
             .type("Y{Enter}Y{Enter}Y{Enter}"));
  run_suite(again);
  const Books books(home);
  EXPECT_THAT(books.faults(), IsEmpty());
  EXPECT_EQ(books.options.current_period.str(), "07");
}

// A year in company 02, written down a second time as a journal for the plain-text accounting program
// `ledger`.
class YearTest : public LedgerTest {
 protected:
  struct Entry {
    int debit, credit;
    double amount;
  };

  // The second posting carries no amount; the other program works it out as the opposite of the
  // first.
  void write_down(int month, const Entry& entry) {
    journal += "1994/" + two_digits(month) + "/01 entry\n  " + std::to_string(entry.debit) + "  " +
               decimal_text(entry.amount, 2) + " USD\n  " + std::to_string(entry.credit) + "\n";
  }

  Entry enter(char source_code, int month) {
    const std::array accounts = {10100, 11000, 20100, 25000, 40010, 40020, 50000, 61000};
    // Amounts run from 0.01 to 50,000.00. The braces fix the order in which the random numbers are
    // drawn, and the generator has a fixed seed, so each run enters the same year.
    const Entry entry{accounts[random() % 8], accounts[random() % 8], (random() % 5'000'000 + 1) / 100.0};
    // The credit line is entered without an amount, leaving it to the program to balance the
    // entry.
    script().type(source_code + line("D", entry.debit, decimal_text(entry.amount, 2)) +
                  line("C", entry.credit, "") + "{F10}{Enter}");
    write_down(month, entry);
    return entry;
  }

  std::map<int, double> outside_balances(const std::string& options) {
    home.write("year.journal", journal);
    // The format prints one account number and one plain amount to a line, which is what the
    // reading loop below expects. The total is left out because it has no account.
    const std::string command =
        "ledger --args-only -f " + home.path("year.journal") + " " + options +
        " balance --flat --no-total --format '%(account) %(quantity(scrub(display_total)))\n'";
    std::map<int, double> balances;
    FILE* output = popen(command.c_str(), "r");
    int account = 0;
    for (double amount = 0; std::fscanf(output, "%d %lf", &account, &amount) == 2;)
      balances[account] = amount;
    EXPECT_EQ(pclose(output), 0);
    return balances;
  }

  std::mt19937 random{1994};
  std::string journal;
};

TEST_F(YearTest, AgreesWithAnotherProgramToTheCent) {
  change_options([](GlOptionsRecord& options) { options.current_period = "01"; }, "02");
  sign_on(script(), "02").type("GP");
  std::vector<Entry> repeating;
  for (int month = 1; month <= 12; ++month) {
    // Repeating entries come back by themselves in later months, so they are written down but not
    // typed again. The one from January ends up in the journal twelve times, the one from May
    // eight times and the one from September four times.
    for (const Entry& entry : repeating) write_down(month, entry);
    script().type("EN{Enter*4}");
    for (char source_code : std::string("12345")) enter(source_code, month);
    if (month % 4 == 1) repeating.push_back(enter(source::repeating, month));
    // A reversal belongs to the following month, with debit and credit exchanged. December has
    // none, since it would fall into the next year.
    if (month < 12) {
      const Entry accrual = enter(source::reversing, month);
      write_down(month + 1, {accrual.credit, accrual.debit, accrual.amount});
    }
    script().type(month < 12 ? "{F10}C{Enter}" : "{F10}C{Enter}{Enter}").see("Processing Menu");
  }
  finish(script());
  run();

  const Books books(home, "02");
  EXPECT_THAT(books.faults(), IsEmpty());
  EXPECT_EQ(books.options.period_end_date(books.options.period_no(), ""), "01/31/95");
  // The new year opens with just the three repeating entries, two lines each.
  EXPECT_EQ(books.lines.size(), 2 * repeating.size());
  EXPECT_EQ(date_text(books.lines.at(0).entry_date), "01/01/95");

  const std::map<int, double> year = outside_balances("");
  ASSERT_EQ(year.size(), 8);
  double income = 0;
  for (const auto& [number, balance] : year) {
    EXPECT_NEAR(books.account(number).year_end_balance, balance, 0.004) << number;
    // Accounts below 40000 carry their balance into the new year; the others start again from
    // zero.
    EXPECT_NEAR(books.account(number).balance, number < 40000 ? balance : 0, 0.004) << number;
    if (number >= 40000) income += balance;
  }
  // What the accounts from 40000 upwards held at the end of the year must now be in this account.
  // The tolerance is under half a cent, so a difference of one cent fails.
  EXPECT_NEAR(books.account(32000).balance, income, 0.004);
  EXPECT_NEAR(books.account(33000).this_year.sum(), income, 0.004);
  // The end date itself is excluded, so this is the balance through June. The next line compares
  // the movement of July alone.
  EXPECT_NEAR(books.account(10100).this_year[6], outside_balances("--end 1994/07/01")[10100], 0.004);
  EXPECT_NEAR(books.account(61000).this_year[7], outside_balances("--period 1994/07")[61000], 0.004);
}

}  // namespace
}  // namespace qta::test
