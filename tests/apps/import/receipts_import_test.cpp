/*
 * Runs the receipts import and checks where each receipt ends up: customer balances, invoice
 * transactions, the journal for the ledger, the tax table and the report. The helpers build a
 * receipt from records that share its number: headings for sales and payments, totals that divide
 * a sale among customers, and details with the taxable amount and the tax. Tests pass such a list
 * to load() and compare the files as short texts. The last test calls the rules for payment terms
 * directly.
 */
#include "apps/import/receipts_import.h"

#include "apps/import/receipt_rules.h"
#include "support/number_picture.h"
#include "tests/apps/import/import_test.h"

namespace qta::test {
namespace {

using Records = std::vector<PosTransferRecord>;

PosTransferRecord heading(int receipt, const char* code, double amount, float tax = 0,
                          const char* customer = "CASH") {
  PosTransferRecord record{.customer_id = Text<6>(customer),
                           .transaction_code = Text<2>(code),
                           .date = Text<8>("06/13/94"),
                           .product_code = '2',
                           .record_type = PosTransferRecord::heading};
  record.amount = amount;
  record.tax_amount = tax;
  record.receipt_number = receipt;
  return record;
}

// Built from a heading with a blank transaction code, so it shares the date and product code of
// the sale it belongs to.
PosTransferRecord total(int receipt, double amount, const char* customer) {
  PosTransferRecord record = heading(receipt, "", amount, 0, customer);
  record.record_type = PosTransferRecord::total;
  return record;
}

// The detail has its own layout but travels in the same file, so its bytes are taken over as a
// transfer record. Tables count from 1; a table of 0 or one beyond the array makes at() throw
// instead of writing outside it.
PosTransferRecord detail(int receipt, double amount, std::size_t table = 1) {
  PosTaxDetailRecord record;
  record.receipt_number = receipt;
  record.amounts.at(table - 1) = amount;
  return record_from<PosTransferRecord>(bytes_of(record));
}

class ReceiptsImportTest : public ImportTest {
 protected:
  void load(const Records& records) {
    write_transfer(home, receipts_transfer, records);
    script().type("{Enter}{Enter}");
    run_alone(imports::run_receipts_import);
  }

  // "account amount", in the order of the accounts.
  std::vector<std::string> journal() const {
    // Debits are positive and credits negative, so the lines of one transaction add up to zero.
    std::vector<std::string> lines;
    for (const auto& entry : records_of<JournalXferRecord>(home, names.temporary_gl()))
      lines.push_back(trimmed(entry.account_key) + " " + number_text(entry.amount));
    return lines;
  }

  std::vector<std::string> taxes() const {
    std::vector<std::string> lines;
    for (const auto& tax : records_of<PosTaxRecord>(home, "01INDATA\\PSTAX.D01"))
      lines.push_back(tax.table +
                      (": " + number_text(tax.taxable_amount) + " " + number_text(tax.tax_amount)));
    return lines;
  }

  std::string next_invoice() const {
    return record_of<ArOptionsRecord>(home, "01ARDATA\\ARCOMP.D01", "AR").starting_invoice_number.str();
  }

  ArCustomerRecord customer(const char* id) const {
    return record_of<ArCustomerRecord>(home, names.customers(), padded(id, 6));
  }

  const ArFileNames names{"01ARDATA\\", "01", "01"};
};

TEST_F(ReceiptsImportTest, PostsTheSampleToCustomersLedgerAndTaxes) {
  start_from_menu("RP2").see("REPORT TO").type("{Enter}").see("correct data").type("{Enter}");
  finish_at_menu();

  EXPECT_EQ(next_invoice(), "001044");
  // The sale on account is 780 + 39 tax = 819, and the return is 30 + 1.50 tax = 31.50.
  EXPECT_DOUBLE_EQ(customer("ALDER").balance, 1250.40 + 819 - 31.50);
  EXPECT_EQ(customer("ALDER").returns.last_amount, -31.50);
  EXPECT_EQ(customer("CASH").payments.total, -1050);
  // The key is the customer padded to six characters, the invoice number, then the kind of
  // transaction. The payment below is filed under invoice 001042, and two numbers used up bring
  // the next one to 001044.
  const auto sale = record_of<ArTransactionRecord>(home, names.transactions(), "ALDER 001043SA01  ");
  EXPECT_EQ(date_text(sale.due_date), "07/13/94");
  EXPECT_EQ(record_of<ArTransactionRecord>(home, names.transactions(), "CASH  001042PA01  ").description,
            "$50 Gift");
  EXPECT_THAT(journal(), testing::UnorderedElementsAre(
                             "11000 1000", "40020 -1000", "11000 50", "21000 -50",  // the sale
                             "10100 1000", "23000 50", "11000 -1050",               // its payment
                             "11000 780", "40020 -780", "11000 39", "21000 -39",    // the sale on account
                             "10100 890", "11000 -890",                             // the payment
                             "41000 30", "11000 -30", "11000 -1.5", "21000 1.5"));  // the return
  // Returns count against sales: 1000 + 780 - 30 = 1750 taxable, and 50 + 39 - 1.50 = 87.50 tax.
  EXPECT_THAT(taxes(), ElementsAre("1: 1750 87.5"));
  EXPECT_THAT(printed(),
              HasSubstr(" BIRCH           503     06/14/94      Payment        0         2         890.00-"
                        "    Transaction successfully transferred."));
  EXPECT_FALSE(home.exists(receipts_transfer));
}

TEST_F(ReceiptsImportTest, AReceiptWithoutTaxDetailsDoesNotSwallowTheNextOnes) {
  // Only receipt 2 has a detail. If receipt 1 went on looking for its own, it would take in the
  // records after it, and the balance would miss part of 10 + 20 + 30. Table 10 appears as the
  // digit 0.
  load({heading(1, "SA", 10), heading(2, "SA", 20), detail(2, 20, 10), heading(3, "SA", 30)});
  EXPECT_EQ(customer("CASH").balance, 60);
  EXPECT_THAT(taxes(), ElementsAre("0: 20 0"));
}

TEST_F(ReceiptsImportTest, DistributesExactlyTheTransactionsThatPost) {
  // In receipt 1 the sale is refused and the payment posts; in receipt 2 it is the other way
  // round. The details belong to the sale, so 100 and 5 must reach neither the journal nor the
  // taxes, while 20 and 1 reach both.
  load({heading(1, "SA", 105, 5, "NOBODY"), heading(1, "PA", 7), detail(1, 100), detail(1, 5),  //
        heading(2, "SA", 21, 1), heading(2, "PA", 9, 0, "NOBODY"), detail(2, 20), detail(2, 1)});
  EXPECT_THAT(journal(), testing::UnorderedElementsAre("10100 7", "11000 -7", "11000 20", "40020 -20",
                                                       "11000 1", "21000 -1"));
  EXPECT_THAT(taxes(), ElementsAre("1: 20 1"));
  EXPECT_THAT(printed(), ContainsRegex("Payment        0  .*PLEASE NOTE: 2 transactions"));
}

TEST_F(ReceiptsImportTest, TotalsReplaceTheSaleButKeepItsDistribution) {
  // The sale of 105 to CASH is charged as 60 to ALDER and 45 to TANSY, but the journal still
  // divides it into 100 and 5 tax. In receipt 2 the 6 for an unknown customer is refused, so only
  // 3 of the 9 is distributed. TANSY owes 45 + 3 = 48.
  load({heading(1, "SA", 105, 5), total(1, 60, "ALDER"), total(1, 45, "TANSY"), detail(1, 100), detail(1, 5),
        heading(2, "SA", 9), total(2, 6, "NOBODY"), total(2, 3, "TANSY")});
  EXPECT_EQ(customer("CASH").balance, 0);
  EXPECT_EQ(customer("TANSY").balance, 48);
  EXPECT_THAT(journal(), testing::UnorderedElementsAre("11000 100", "40020 -100", "11000 5", "21000 -5",
                                                       "11000 3", "40020 -3"));
}

TEST_F(ReceiptsImportTest, GivesEveryBadRecordItsLine) {
  Records records{heading(1, "AR", 1),
                  heading(2, "SA", 0),
                  heading(3, "SA", 1),
                  heading(4, "SA", 1),
                  heading(5, "PA", not_a_number),
                  heading(0, "SA", 1),
                  heading(6, "SA", 1),
                  detail(6, not_a_number),
                  detail(7, 1)};
  // Records 2 and 3 are otherwise good, so the product code and the month 13 are what gets them
  // refused.
  records[2].product_code = 'Z';
  records[3].date = "13/01/94";
  // Six records under one number are more than a receipt may have. The five of receipt 1 in the
  // test of totals still post.
  records.insert(records.end(), 6, heading(8, "SA", 1));
  load(records);
  EXPECT_THAT(printed(),
              ContainsRegex("transaction code.*trans. amount.*product code.*invalid date.*trans. amount.*"
                            "receipt number.*tax amount.*without a sale.*too long.*NOTE: 14 trans"));
  EXPECT_THAT(journal(), IsEmpty());
  // Refused sales must not use up invoice numbers.
  EXPECT_EQ(next_invoice(), "001042");
}

TEST_F(ReceiptsImportTest, MissingSetUpStopsItAndPointOfSaleGetsControlBack) {
  // With this flag the run hands control to PSGATE.RTM at its end instead of the import's usual
  // next program.
  block.entry_flag = '2';
  const auto expect_refusal = [&](const std::string& keys, const std::string& message) {
    script().type(keys).see(message).type("{Enter}");
    EXPECT_EQ(run_alone(imports::run_receipts_import), "PSGATE.RTM");
  };
  // Each change stays in place for the runs after it, yet each run reports the newest one. The
  // test therefore goes backwards through the checks: tax codes are looked at first, then the
  // account numbers, then the product codes. Another order here would bring up a different
  // message.
  change_record<PosProductRecord>(home, PosProductRecord::file_name, "1",
                                  [](PosProductRecord& products) { products.returns = '\0'; });
  expect_refusal("{Enter}{Enter}", "You have not set up valid product codes");
  change_record<PosAccountRecord>(home, PosAccountRecord::file_name, "1", [](PosAccountRecord& accounts) {
    accounts.tax_accounts[0] = accounts.tax_accounts[1];
  });
  expect_refusal("{Enter}{Enter}", "You have not set up General Ledger account numbers");
  with_files(home, [&](Runtime& rt) {
    const auto distribution = open_table<ArDistributionRecord>(rt, names.distribution());
    // value() throws if the record is not there, so the test cannot pass without having removed
    // it.
    distribution.remove(distribution.find("CO ").value());
  });
  expect_refusal("{Enter}", "The CO (County) tax codes have not been set up");
  EXPECT_TRUE(home.exists(receipts_transfer));
}

TEST(ReceiptRules, TermsGiveTheDiscountAndDueDates) {
  ArOptionsRecord options;
  // Index 0 serves terms 1 and index 4 terms 5.
  options.discount_days[0] = options.discount_days[4] = 10;
  options.due_days[0] = options.due_days[4] = 30;
  const struct {
    char terms;
    char due_next_month;
    // Terms 1 count days from the sale: 06/25 gives 07/05 and 07/25. Terms 5 name days of the
    // month: 06/05 gives 06/10 and 06/30. A sale on 01/15 is past the 10th and goes to February,
    // where day 30 becomes 02/28. With Y the due date falls a month later, 01/30/95. Terms blank
    // and 7 leave both dates on the day of sale.
    const char *sale, *discount, *due;
  } cases[] = {
      {'1', 'N', "06/25/94", "07/05/94", "07/25/94"}, {' ', 'N', "06/25/94", "06/25/94", "06/25/94"},
      {'7', 'N', "06/25/94", "06/25/94", "06/25/94"}, {'5', 'N', "06/05/94", "06/10/94", "06/30/94"},
      {'5', 'N', "01/15/94", "02/10/94", "02/28/94"}, {'5', 'Y', "12/05/94", "12/10/94", "01/30/95"},
  };
  for (const auto& row : cases) {
    options.terms5_due_next_month = row.due_next_month;
    EXPECT_EQ(imports::dates_of_sale(day_number(row.sale), row.terms, options),
              (TermsDates{day_number(row.discount), day_number(row.due)}))
        << row.terms << " " << row.sale;
  }
}

}  // namespace
}  // namespace qta::test
