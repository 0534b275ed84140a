/*
 * Adds up the amounts and counts of a ledger import and prints its control report. LedgerPosting
 * collects the lines it posts or moves in a LedgerTotals for the group, and add_group() folds that
 * into the run's totals once it is known whether the group reached the disk. Lines are printed as
 * they are handled, but the totals may be printed only after the last group has been folded in.
 */
#include "apps/import/ledger_report.h"

#include "apps/import/import_frame.h"
#include "apps/import/outside_values.h"
#include "runtime/dates.h"
#include "support/rounding.h"

namespace qta::imports {
namespace {

constexpr std::string_view amount_mask = "##########.##-";
constexpr int action_column = 91;

void print_heading(Report& page, int session) {
  page.print("Batch: " + std::to_string(session));
  Line titles;
  titles.text("Account").tab(13).text("Description").tab(38).text("Reference").tab(50).text("SC");
  page.print(titles.tab(57).text("Date").tab(71).text("Amount").tab(103).text("Action"));
  page.print(Line().repeat('-', report_width));
}

}  // namespace

std::string LedgerTotals::count(Outcome outcome, double amount) {
  if ((outcome == Outcome::transferred || outcome == Outcome::transferred_earlier) &&
      is_real_amount(amount)) {
    // Credits stay at zero or below: 100.00 and -40.00 give debits of 100.00 and credits of
    // -40.00. Rounding after each addition keeps binary fractions from piling up.
    double& total = amount > 0 ? debits : credits;
    total = round_to_cents(total + amount);
  }
  return count(outcome);
}

void LedgerTotals::add_group(const LedgerTotals& group, bool made) {
  // For a failed group with transferred 3, not_transferred 1 and moved 1, not_transferred and
  // unwritten both grow by 4. Its amounts are left out, since nothing was posted.
  if (!made) {
    not_transferred += group.transferred + group.not_transferred;
    unwritten += group.transferred + group.moved;
    earlier += group.earlier;
    return;
  }
  transferred += group.transferred;
  not_transferred += group.not_transferred;
  earlier += group.earlier;
  moved += group.moved;
  debits = round_to_cents(debits + group.debits);
  credits = round_to_cents(credits + group.credits);
}

LedgerReport::LedgerReport(Runtime& rt, const ReportDestination& destination, const std::string& add_on_name,
                           int session)
    : Report(rt, destination,
             {.title = report_title(add_on_name),
              .width = report_width,
              .reserve = 13,
              .heading = [session](Report& page) { print_heading(page, session); }}),
      runtime_(rt) {}

void LedgerReport::print_line(const GlTransactionRecord& entry, std::string_view date,
                              std::string_view action) {
  Line line;
  line.text(entry.account_key).tab(11).text(entry.description).tab(39).text(entry.reference);
  line.tab(51).repeat(entry.source_code, 1).tab(55).text(shown(date));
  if (is_real_amount(entry.amount)) line.tab(65).number(amount_mask, entry.amount);
  print_detail(line.tab(action_column).text(action));
}

const std::string& LedgerReport::shown(std::string_view date) {
  // last_date_ starts empty, so without shown_any_ an empty first date would match it and get a
  // text that was never formatted.
  if (!shown_any_ || date != last_date_) {
    last_date_ = date;
    last_shown_ = shown_date(runtime_, date);
    shown_any_ = true;
  }
  return last_shown_;
}

void LedgerReport::print_action(std::string_view action) {
  print_detail(Line().tab(action_column).text(action));
}

void LedgerReport::print_totals(const LedgerTotals& totals, const TransferRun& run,
                                const std::string& next_file_name) {
  print(Line().repeat('-', report_width));
  print();
  std::vector<Line> lines = totals.lines();
  // The amounts share rows with the counts, so Tally::lines() must give at least five lines; at()
  // throws on fewer.
  lines.at(0).tab(80).text("---- Amounts Transferred ----");
  lines.at(1).tab(80).text("Total Debits.: ").number(amount_mask, totals.debits);
  lines.at(2).tab(80).text("Total Credits: ").number(amount_mask, totals.credits);
  lines.at(3).tab(95).text("==============");
  // Credits carry their minus sign, so the sum is the difference: 100.00 and -40.00 leave 60.00.
  lines.at(4).tab(80).text("Difference...: ").number(amount_mask, totals.debits + totals.credits);
  for (const Line& line : lines) print(line);
  print();
  print();
  if (totals.moved > 0) {
    print("*** All INVALID DATE transactions have been moved to the transfer file named '" + next_file_name +
          "' ***");
    print();
    print();
  }
  totals.print_earlier(*this);
  run.print_notes(*this);
  print("* * * End of " + title() + " * * *");
}

}  // namespace qta::imports
