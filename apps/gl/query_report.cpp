/*
 * Prints accounts as an opening balance, the lines that fall in a span and two totals. Lines are
 * read by account key and filtered through a span, both for the list and for the sum that the
 * opening balance may need. A copy for the screen is delivered as soon as it is printed, while
 * copies for another destination stay in one open report until finish() ends it, so finish() has
 * to follow the last copy.
 */
#include "apps/gl/query_report.h"

#include "apps/gl/report_parts.h"
#include "runtime/dates.h"

namespace qta::gl {
namespace {

void print_heading(Report& report) {
  report.print("ACCOUNT    DESCRIPTION                TYPE               PTD BEGINNING BALANCE");
  report.print(rule('-'));
  report.print();
}

// The range starts at 0 and stops before the current period: in period 5 it takes periods 0 to 4,
// without lines that belong to last year.
double sum_of_closed_periods(const Ledger& ledger, const GlMasterRecord& account) {
  const Span closed{Span::Kind::range, ledger.options.period_no(), 0, ledger.options.period_no() - 1};
  double sum = 0;
  for (const GlTransactionRecord& line : ledger.transactions.scan(1, account.account_key)) {
    if (closed.holds(line)) sum += line.amount;
  }
  return sum;
}

}  // namespace

std::string account_type_name(const GlMasterRecord& account) {
  if (account.account_type == '1') return "TITLE ACCOUNT";
  return account.account_type == GlMasterRecord::detail ? "DETAIL ACCOUNT" : "TOTAL ACCOUNT";
}

QueryReport::QueryReport(const Ledger& ledger, const ReportDestination& destination)
    : ledger_(ledger),
      on_screen_(destination.report_device == ReportDestination::screen),
      report_(ledger.rt, destination,
              {.title = "Query Account Status Control Report", .heading = print_heading}) {}

void QueryReport::print_copy(const GlMasterRecord& account, const Span& span) {
  const double opening =
      opening_balance(account, span, ledger_.options, sum_of_closed_periods(ledger_, account));
  report_.rt_newpage();
  Line title;
  title.tab(2)
      .text(account.account_key)
      .tab(12)
      .text(account.account_title)
      .tab(39)
      .text(account_type_name(account));
  report_.print(title.tab(64).number(amount_mask, opening));
  report_.print();
  report_.print("    SRC   REF     DATE    PE  PP  DESCRIPTION                      AMOUNT  ");
  report_.print(rule('-'));
  report_.print();

  double detail_total = 0;
  for (const GlTransactionRecord& line : ledger_.transactions.scan(1, account.account_key)) {
    if (!span.holds(line)) continue;
    detail_total += line.amount;
    Line text;
    text.tab(6)
        .repeat(line.source_code, 1)
        .tab(8)
        .text(line.reference)
        .tab(17)
        .text(rt_datetext(ledger_.rt, line.entry_date));
    text.tab(27).text(line.entry_period).tab(31).text(line.posting_period).tab(35).text(line.description);
    report_.print_detail(text.number(amount_mask, line.amount));
  }
  report_.print();
  report_.print(Line().tab(47).text("DETAIL TOTAL:").tab(60).number(amount_mask + "*", detail_total));
  // An opening balance of 500 with lines of 120 and -20 gives a detail total of 100 and prints 600
  // here.
  report_.print(Line().tab(47).text("YTD TOTAL:").tab(60).number(amount_mask + "*", detail_total + opening));
  report_.print();
  if (on_screen_) report_.deliver();
}

// Copies for the screen were delivered one by one and get no closing line.
void QueryReport::finish() {
  if (!on_screen_) end_report(report_);
}

}  // namespace qta::gl
