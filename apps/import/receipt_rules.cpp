/*
 * Works out what a receipt does to the books: invoice numbers, customer balances, receivables
 * records, tax records and ledger entries. number_invoices must run first, because record_of and
 * ledger_entries copy the numbers that it puts into the transactions. Refusals decide what takes
 * part, so they too must be settled before the numbering. Payments and returns come with negative
 * amounts; the customer's balance uses the sign as it is, while the ledger starts from absolute
 * values and sets its own.
 */
#include "apps/import/receipt_rules.h"

#include "apps/import/outside_values.h"
#include "support/number_picture.h"
#include "support/rounding.h"

namespace qta::imports {
namespace {

using Origin = PosTransaction::Origin;

constexpr int highest_invoice_number = 999999;
// Six characters, which is also the width that invoice numbers are padded to.
const std::string open_credit = "0     ";

// Turns '1' to '5' into 0 to 4, the places in the options' lists of terms; other codes give
// nothing.
std::optional<std::size_t> terms_index(char terms_code) {
  if (terms_code < '1' || terms_code > '5') return std::nullopt;
  return terms_code - '1';
}

// Also true for a receipt that has no totals.
bool all_totals_post(const Receipt& receipt) {
  return std::none_of(receipt.transactions.begin(), receipt.transactions.end(),
                      [](const PosTransaction& one) { return one.origin == Origin::total && !one.posts(); });
}

// The transactions whose amounts go to the ledger. Totals are distributed as the sales that they replace,
// unless one of either was refused: then each total that posts stands for itself.
std::vector<PosTransaction> distributed(const Receipt& receipt) {
  bool has_replaced = false;
  bool sound = all_totals_post(receipt);
  for (const PosTransaction& one : receipt.transactions) {
    has_replaced = has_replaced || one.is_replaced();
    if (one.is_replaced() && !one.refusal.empty()) sound = false;
  }
  // Exactly one side is left out, or the same sale would reach the ledger twice. Without replaced
  // sales nothing has that origin, so totals and plain headings all stay.
  const Origin passed_over = has_replaced && sound ? Origin::total : Origin::replaced_sale;
  std::vector<PosTransaction> transactions;
  std::copy_if(receipt.transactions.begin(), receipt.transactions.end(), std::back_inserter(transactions),
               [&](const PosTransaction& one) { return one.refusal.empty() && one.origin != passed_over; });
  return transactions;
}

// The taxes belong to the first transaction, when that is a sale or a return and posts.
const PosTransaction* taxed_transaction(const Receipt& receipt) {
  const auto& all = receipt.transactions;
  auto first =
      std::find_if(all.begin(), all.end(), [](const auto& one) { return one.origin == Origin::total; });
  if (first == all.end()) first = all.begin();
  return first->posts() && !first->is_payment() && all_totals_post(receipt) ? &*first : nullptr;
}

// Stays empty when no transaction posts.
std::string last_invoice_number(const Receipt& receipt) {
  std::string number;
  for (const PosTransaction& transaction : receipt.transactions) {
    if (transaction.posts()) number = transaction.invoice_number;
  }
  return number;
}

// Gathers a receipt's entries for the ledger.
struct Journal {
  std::string reference;
  std::vector<JournalXferRecord> entries;

  // Debits are passed as positive amounts and credits as negative ones.
  void add(const Text<6>& account, double amount, const PosTransaction& source,
           std::string_view description = "POS Trans") {
    JournalXferRecord& entry = entries.emplace_back();
    entry.account_key = zeros_as_blanks(account);
    entry.source_code = 'S';
    entry.reference = reference;
    entry.entry_date = day_number(source.date);
    entry.description = description;
    entry.amount = round_to_cents(amount);
  }
};

}  // namespace

// Gives each sale that posts a new number and returns the next one to use. A payment after it in
// the receipt shares its number: from 42, a sale and its payment both get "000042", and 43 is
// returned. Returns, and payments with no posted sale before them, get the open credit number.
int number_invoices(Receipt& receipt, int next_number) {
  std::string of_sale = open_credit;
  for (PosTransaction& transaction : receipt.transactions) {
    if (!transaction.posts()) continue;
    if (transaction.is_sale()) {
      of_sale = zero_padded(next_number, open_credit.size());
      // 999999 is followed by 1, so the number stays within six digits and never becomes 0.
      next_number = next_number % highest_invoice_number + 1;
    }
    transaction.invoice_number = transaction.is_sale() || transaction.follows_sale ? of_sale : open_credit;
  }
  return next_number;
}

// Amounts are signed, so adding is right for all three kinds: from a balance of zero, a sale of
// 100 and a payment of -40 leave 60. Whatever is neither a sale nor a return counts as a payment,
// so the transaction must have one of the three valid codes.
void update_customer(ArCustomerRecord& customer, const PosTransaction& transaction) {
  CustomerActivity& activity = transaction.is_sale()     ? customer.sales
                               : transaction.is_return() ? customer.returns
                                                         : customer.payments;
  activity.last_date = day_number(transaction.date);
  activity.last_amount = transaction.amount;
  activity.total += transaction.amount;
  customer.balance += transaction.amount;
  customer.net_total += transaction.amount;
}

TermsDates dates_of_sale(DayNumber date, char terms_code, const ArOptionsRecord& options) {
  const std::optional<std::size_t> terms = terms_index(terms_code);
  // Without valid terms, both the discount date and the due date are the day of the sale.
  if (!terms) return {date, date};
  const int discount = options.discount_days.at(*terms);
  const int due = options.due_days.at(*terms);
  // For ordinary terms the options hold days to add: 10 and 30 give a discount date ten days after
  // the sale and a due date thirty days after it. The day_of_month_terms entry goes to TERMDATES
  // instead, with its two next-month settings.
  if (*terms != day_of_month_terms)
    return {static_cast<DayNumber>(date + discount), static_cast<DayNumber>(date + due)};
  return TERMDATES(
      date, {discount, options.terms5_discount_next_month == 'Y', due, options.terms5_due_next_month == 'Y'});
}

ArTransactionRecord record_of(const PosTransaction& transaction, char terms_code,
                              const ArOptionsRecord& options) {
  const DayNumber date = day_number(transaction.date);
  // Only a sale has terms dates; payments and returns keep the default ones.
  const TermsDates dates = transaction.is_sale() ? dates_of_sale(date, terms_code, options) : TermsDates{};
  ArTransactionRecord record;
  record.customer_id = transaction.customer_id;
  record.invoice_number = transaction.invoice_number;
  record.transaction_code = transaction.code;
  record.period = options.file_generation;
  record.product_code = transaction.product_code;
  record.date = date;
  record.due_date = dates.due;
  record.discount_date = dates.discount;
  if (const auto terms = terms_index(terms_code))
    record.discount_percent = options.discount_percent.at(*terms);
  record.amount = transaction.amount;
  record.description = transaction.has_gift() ? "$" + number_text(transaction.gift) + " Gift" : "POS Xfer'd";
  return record;
}

// Makes one record for each table with a taxable amount of a cent or more, and none when
// taxed_transaction finds nothing. Signs in the file are ignored: on a return, 50 and 4 become -50
// and -4, and on a sale both are positive.
std::vector<PosTaxRecord> taxes_of(const Receipt& receipt) {
  constexpr std::string_view table_keys = "1234567890";
  const PosTransaction* taxed = taxed_transaction(receipt);
  std::vector<PosTaxRecord> taxes;
  for (std::size_t table = 0; taxed && table < table_keys.size(); ++table) {
    if (!is_significant(receipt.taxable.at(table))) continue;
    const double sign = taxed->is_return() ? -1 : 1;
    PosTaxRecord& record = taxes.emplace_back();
    record.table = table_keys[table];
    record.taxable_amount = sign * std::abs(receipt.taxable.at(table));
    record.tax_amount = sign * std::abs(receipt.tax.at(table));
  }
  return taxes;
}

// Each transaction gives a debit and a credit without its tax, and the taxes follow as pairs of
// their own. A sale of 108 with 8 tax gives 100 and -100, then 8 to the debit account and -8 to
// the tax account. A payment of 50 without tax that includes a gift of 5 gives 45, -50, and 5 to
// the gift account.
std::vector<JournalXferRecord> ledger_entries(const Receipt& receipt, const DistributionOf& distribution_of,
                                              const PosAccountRecord& accounts) {
  Journal journal{last_invoice_number(receipt)};
  const std::vector<PosTransaction> transactions = distributed(receipt);
  for (const PosTransaction& one : transactions) {
    const ArDistributionRecord distribution = distribution_of(one);
    const double before_tax = std::abs(one.amount) - std::abs(one.tax);
    journal.add(distribution.debit_account, one.has_gift() ? std::abs(one.amount) - one.gift : before_tax,
                one);
    journal.add(distribution.credit_account, -before_tax, one);
    if (one.has_gift()) journal.add(accounts.gift_account, one.gift, one, "P-O-S Gift Payment");
  }
  for (const PosTaxRecord& tax : taxes_of(receipt)) {
    // Also passes over the tenth table, whose tax build sets to zero. Its key '0' would give an
    // index below the first tax account.
    if (!is_significant(tax.tax_amount)) continue;
    // There is a first one here: taxes exist only when the taxed transaction posts, and then
    // distributed keeps either it or the sales it replaced.
    const PosTransaction& first = transactions.front();
    const ArDistributionRecord distribution = distribution_of(first);
    // On a return the tax is negative, so the credit account gets -8 and the tax account 8, which
    // takes back the entries of the sale.
    journal.add(first.is_sale() ? distribution.debit_account : distribution.credit_account, tax.tax_amount,
                first);
    journal.add(accounts.tax_accounts.at(tax.table - '1'), -tax.tax_amount, first);
  }
  return journal.entries;
}

}  // namespace qta::imports
