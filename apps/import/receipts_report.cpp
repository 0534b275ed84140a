/*
 * Prints a status line for each transaction of a receipt and keeps the totals printed at the end.
 * print_receipt and print_short_record add to the totals as they print, so print_totals has to
 * come last. A line's status combines the refusal of the transaction with the outcome of its
 * receipt: the outcome counts only where the transaction was not refused.
 */
#include "apps/import/receipts_report.h"

#include "apps/import/import_frame.h"
#include "apps/import/outside_values.h"
#include "runtime/dates.h"

namespace qta::imports {
namespace {

constexpr int reserve = 10;

// The columns match the tab stops in print_receipt and print_line by hand, so a change to one
// needs the same change in the other.
void print_heading(Report& page) {
  page.print("Customer     POS        Transaction    Transaction    Invoice   P    Transaction");
  page.print(
      "  ID        Receipt        Date        Description    Number    C      Amount"
      "                       Transfer Status");
  page.print(
      "--------   ---------    -----------    -----------    -------   -    -----------"
      "     ---------------------------------------------");
}

std::string_view description_of(const PosTransaction& transaction) {
  if (transaction.is_payment()) return "Payment";
  if (transaction.is_sale()) return "Sale";
  return transaction.is_return() ? "Return" : "";
}

}  // namespace

ReceiptsReport::ReceiptsReport(Runtime& rt, const ReportDestination& destination)
    : Report(rt, destination, {report_title("Point of Sale"), report_width, reserve, print_heading}),
      runtime_(rt) {}

// An amount that is not a real number still counts as a transaction but is left out of the sum,
// which it would otherwise spoil.
void ReceiptsReport::Total::add(double more) {
  ++count;
  if (is_real_amount(more)) amount += more;
}

void ReceiptsReport::print_receipt(const Receipt& receipt, Outcome outcome) {
  for (const PosTransaction& transaction : receipt.transactions) {
    // Replaced transactions are neither printed nor counted, so they do not show up as missing in
    // the totals.
    if (transaction.is_replaced()) continue;
    // The totals are those of the whole file, so that a run that finishes an interrupted one adds up to it.
    const bool transferred = transaction.posts() && outcome == Outcome::transferred;
    const bool earlier = transaction.posts() && outcome == Outcome::transferred_earlier;
    if (transferred || earlier) transferred_.add(transaction.amount);
    if (earlier) ++transferred_earlier_;
    processed_.add(transaction.amount);

    Line line;
    line.text(" ").text(transaction.customer_id).tab(12).number("#########", receipt.number);
    line.tab(26).text(shown_date(runtime_, transaction.date)).tab(40).text(description_of(transaction));
    // Only a receipt posted by this run has been through number_invoices, so a line from an
    // earlier run shows no invoice number.
    if (transferred) line.tab(55).text(transaction.invoice_number);
    line.tab(65).repeat(transaction.product_code, 1);
    if (is_real_amount(transaction.amount)) line.tab(70).number("########.##-", transaction.amount);
    print_line(line,
               transaction.posts() ? as_sentence(outcome) : "Did not transfer -- " + transaction.refusal);
  }
}

// The cut-off record counts as processed with no amount, and so appears among those that did not
// transfer.
void ReceiptsReport::print_short_record() {
  processed_.add(0);
  print_line({}, as_sentence(Outcome::incomplete));
}

void ReceiptsReport::print_line(Line line, std::string_view status) {
  print_detail("");
  print(line.tab(86).text(status));
}

void ReceiptsReport::print_total(std::string_view label, const Total& total) {
  Line line;
  line.tab(40).text(label).tab(69).number("#########.##-", total.amount);
  print(line.tab(83).number("##########", total.count).text(" transactions."));
}

void ReceiptsReport::print_totals(const TransferRun& run) {
  print();
  print(Line().repeat('-', report_width - 1));
  print();
  print_total("Transactions processed..: ", processed_);
  print_total("Transactions transferred: ", transferred_);
  print();
  // Covers refused transactions, receipts that were not written and a short record. With 12
  // processed and 10 transferred, by this run or earlier ones, it is 2.
  if (const int missing = processed_.count - transferred_.count; missing > 0) {
    print("*** PLEASE NOTE: " + std::to_string(missing) +
          " transactions did not transfer.  You may want to make adjustments for these transactions.");
    print();
  }
  print_transferred_earlier(*this, transferred_earlier_);
  run.print_notes(*this);
  print();
  print("* * * End of " + title() + " * * *");
}

}  // namespace qta::imports
