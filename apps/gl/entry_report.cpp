/*
 * Prints the control report of an entry session: the posted lines under a heading for their
 * source, then the totals beside those the user announced. print_line runs once for each line and
 * finish once at the end.
 */
#include "apps/gl/entry_report.h"

#include "apps/gl/report_parts.h"
#include "runtime/dates.h"

namespace qta::gl {
namespace {

const std::string count_mask = "####";
const std::string hash_mask = "###########-";
// finish prints seven lines itself, which leaves two for end_report. Raise this with any line
// added there, so that the totals stay on one page.
constexpr int totals_lines = 9;

}  // namespace

// The heading function holds this object's address, so the object must not be copied or moved once
// built.
EntryReport::EntryReport(Runtime& rt, const ReportDestination& destination, int session)
    : rt_(rt),
      session_(session),
      report_(rt, destination, {.title = "Enter Transactions Control Report", .heading = [this](Report&) {
                                  print_heading();
                                }}) {}

void EntryReport::print_heading() {
  report_.print(
      Line().text("SOURCE CODE: " + source_).tab(60).text("ENTRY SESSION: " + std::to_string(session_)));
  report_.print("LN   REF           DATE     DESCRIPTION               ACCOUNT            AMOUNT");
  report_.print(rule('='));
  report_.print();
}

void EntryReport::print_line(int number, const std::string& source_name, const GlTransactionRecord& line) {
  const std::string source = line.source_code + (" " + source_name);
  // source_ starts empty, so the first line differs from it too. A return to an earlier source
  // also begins a new page.
  if (source != source_) report_.rt_newpage();
  source_ = source;
  Line text;
  text.text(std::to_string(number))
      .tab(8)
      .text(line.reference)
      .tab(18)
      .text(rt_datetext(rt_, line.entry_date));
  text.tab(29).text(line.description).tab(56).text(line.account_key).tab(66).number(amount_mask, line.amount);
  report_.print_detail(text);
}

void EntryReport::finish(const EntryTotals& totals, const BatchTotals& expected) {
  report_.PAGECHECK(totals_lines);
  report_.print();
  report_.print(rule('='));
  report_.print("TOTALS:      TRANSACTIONS    DEBITS        CREDITS        BALANCE   ACCT. TOT.");
  Line sums;
  sums.tab(15).number(count_mask, totals.counted_lines);
  // Credits are negative, so the net is a plain sum: 100 and -100 give 0.
  for (double amount : {totals.debits, totals.credits, totals.net()}) sums.number(amount_mask, amount);
  report_.print(sums.tab(68).number(hash_mask, totals.account_hash));

  const auto print_counts = [&](const char* label, int count, double hash) {
    report_.print(Line().text(label).tab(15).number(count_mask, count).tab(68).number(hash_mask, hash));
  };
  print_counts("BATCH:", expected.batch_count, expected.batch_hash);
  report_.print(Line().tab(14).repeat('-', 66));
  // Announced minus entered: 12 announced and 10 counted show 2, and a negative figure means that
  // more was entered than announced.
  print_counts("DIFFERENCE:", expected.batch_count - totals.counted_lines,
               expected.batch_hash - totals.account_hash);
  end_report(report_);
}

}  // namespace qta::gl
