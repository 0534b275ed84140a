/*
 * Writes the default receivables options and then a sample company built on the same options
 * record. Rows of the sample source become customers and transactions in memory, and each
 * transaction is posted to its customer there. The files are written only after all posting is
 * done, so the customers' balances and totals already include the transactions stored beside them.
 */
#include <algorithm>

#include "apps/menu/first_use.h"
#include "install/data_set.h"
#include "records/ar_options.h"
#include "records/ar_records.h"

namespace qta::install {
namespace {

// The position of a row in the source decides its slot: the first terms row belongs to terms code
// '1', which enter turns back into index 0. More rows than slots make at() throw.
ArOptionsRecord default_options(const Site& site) {
  const TextTables tables = site.tables("system/receivables_options.txt");
  ArOptionsRecord options;
  for (std::size_t code = 0; const TextRow& row : tables["terms"]) {
    options.terms_description.at(code) = row["description"];
    options.discount_percent.at(code) = static_cast<float>(row.number("percent"));
    options.discount_days.at(code) = static_cast<std::int16_t>(row.whole("discount"));
    // The index moves on only in the last of the four assignments, so description, percent and
    // both day counts of a row share one slot.
    options.due_days.at(code++) = static_cast<std::int16_t>(row.whole("due"));
  }
  for (std::size_t period = 0; const TextRow& row : tables["dunning"]) {
    options.short_messages.at(period++) = row["message"];
  }
  return options;
}

// The file is set up at once: left to the main menu, that would reset the first options a user chooses.
void write_options(const Site& site, const std::string& name, const ArOptionsRecord& options) {
  site.write_keyed_file(name, std::vector{options});
  menu::set_up_receivables(site.rt, name, std::nullopt);
}

ArCustomerRecord customer_from(const TextRow& row) {
  ArCustomerRecord customer{Text<6>(row["id"]), Text<25>(row["name"]), Text<25>(row["address1"]),
                            Text<25>(row["address2"])};
  customer.phone = row["phone"];
  customer.customer_type = row.letter("type");
  customer.terms_code = row.letter("terms");
  // All three activities start with a blank date. enter replaces it only for the kinds that occur,
  // so a customer without returns keeps the blank there.
  for (CustomerActivity* activity : {&customer.sales, &customer.returns, &customer.payments}) {
    activity->last_date = blank_date;
  }
  return customer;
}

ArTransactionRecord transaction_from(const TextRow& row) {
  ArTransactionRecord transaction{Text<6>(row["customer"]), Text<6>(row["invoice"]), Text<2>(row["code"])};
  transaction.product_code = '1';
  transaction.date = row.date("date");
  transaction.due_date = row.date("due");
  transaction.discount_date = row.date("discount");
  transaction.amount = row.number("amount");
  transaction.description = row["description"];
  return transaction;
}

ArShipToRecord ship_to_from(const TextRow& row) {
  return {Text<6>(row["customer"]), Text<6>(row["id"]), Text<25>(row["name"]), Text<25>(row["address1"]),
          Text<25>(row["address2"])};
}

ArTaxRecord tax_from(const TextRow& row) { return {Text<3>(row["code"]), {}, Text<20>(row["description"])}; }

ArDistributionRecord distribution_from(const TextRow& row) {
  return {Text<2>(row["type"]), row.letter("code"), Text<20>(row["description"]),
          Text<6>(account_key_of(row.whole("credit"))), Text<6>(account_key_of(row.whole("debit")))};
}

ArAutomaticRecord automatic_from(const TextRow& row) {
  return {Text<6>(row["customer"]), Text<2>(row["number"])};
}

// The vector is sized first and then overwritten in place, so Record must be default
// constructible. Results keep the order of the rows, and no rows give an empty vector.
template <class Record>
std::vector<Record> records_from(const std::vector<TextRow>& rows, Record (*convert)(const TextRow&)) {
  std::vector<Record> records(rows.size());
  std::transform(rows.begin(), rows.end(), records.begin(), convert);
  return records;
}

// Completes the transaction from the options and posts it to the customer, so it must run once for
// each transaction; a second run would double the totals.
void enter(ArTransactionRecord& transaction, ArCustomerRecord& customer, const ArOptionsRecord& options) {
  transaction.period = options.file_generation;
  // Terms codes are digits counted from '1', so '3' reads index 2. A code outside the table makes
  // at() throw.
  transaction.discount_percent = options.discount_percent.at(customer.terms_code - '1');
  // Any code other than sale or payment is counted under returns.
  CustomerActivity& activity = transaction.transaction_code == ar_code::sale      ? customer.sales
                               : transaction.transaction_code == ar_code::payment ? customer.payments
                                                                                  : customer.returns;
  // Dates are not compared, so the last row posted wins. The source must list a customer's
  // transactions of one kind in date order for this to be the latest.
  activity.last_date = transaction.date;
  activity.last_amount = transaction.amount;
  activity.total += transaction.amount;
  // The amount is added with the sign it has in the source. A sale of 500 and a payment entered as
  // -200 leave a balance of 300.
  customer.balance += transaction.amount;
  customer.net_total += transaction.amount;
}

void write_sample(const Site& site, const ArOptionsRecord& options) {
  const TextTables tables = site.tables("sample/receivables.txt");
  std::vector<ArCustomerRecord> customers = records_from(tables["customers"], customer_from);
  std::vector<ArTransactionRecord> transactions = records_from(tables["transactions"], transaction_from);
  for (ArTransactionRecord& transaction : transactions) {
    for (ArCustomerRecord& customer : customers) {
      // A transaction whose customer is not in the table is still written, but without the period
      // and discount percent that enter fills in.
      if (customer.customer_id == transaction.customer_id) enter(transaction, customer, options);
    }
  }

  const ArFileNames names{site.data_path("01", Module::ar), options.file_generation.str(), "01"};
  site.write_keyed_file(names.customers(), customers);
  site.write_keyed_file(names.transactions(), transactions);
  site.write_keyed_file(names.ship_to(), records_from(tables["ship_to"], ship_to_from));
  site.write_keyed_file(names.sales_tax(), records_from(tables["taxes"], tax_from));
  site.write_keyed_file(names.distribution(), records_from(tables["distribution"], distribution_from));
  site.write_keyed_file(names.automatic(), records_from(tables["automatic"], automatic_from));
  site.write_keyed_file(names.temporary_gl(), std::vector<ArTemporaryGlRecord>());
  write_options(site, options_file_name(names.path, Module::ar, names.company_id), options);
}

}  // namespace

void install_receivables(const Site& site) {
  ArOptionsRecord options = default_options(site);
  // Written before the changes below, so that the sample company's settings do not reach the
  // default options.
  write_options(site, "ARCOMP.D@@", options);

  options.current_period = "06";
  options.post_to_gl = 'Y';
  options.starting_invoice_number = "001042";
  options.min_amount = 1;
  options.charge_rates[0] = 1.5F;
  write_sample(site, options);
}

}  // namespace qta::install
