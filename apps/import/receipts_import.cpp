/*
 * Reads the point-of-sale transfer file receipt by receipt and posts each one to the receivables
 * files as a single change. import_receipts opens the files, runs the checks that can stop the
 * import and then hands over to ReceiptPosting, whose run loop does the posting and feeds the
 * report. For a receipt, look_up marks what cannot post, the run is asked whether an earlier run
 * dealt with it, and only then are invoice numbers taken and records written. The next invoice
 * number is carried in memory from receipt to receipt, and moves on only when a change was
 * written.
 */
#include "apps/import/receipts_import.h"

#include <bitset>

#include "apps/common/tax_codes.h"
#include "apps/import/import_frame.h"
#include "apps/import/outside_values.h"
#include "apps/import/receipt_rules.h"
#include "apps/import/receipts_report.h"
#include "runtime/frame.h"

namespace qta::imports {
namespace {

constexpr char started_by_point_of_sale = '2';

// The members are filled by designated initializers in receipt_files, which must name them in the
// order declared here.
struct ReceiptFiles {
  Table<ArOptionsRecord> options;
  Table<ArCustomerRecord> customers;
  Table<ArTransactionRecord> transactions;
  Table<ArDistributionRecord> distribution;
  Table<ArTaxRecord> sales_tax;
  Table<JournalXferRecord> journal;
  TransferFile transfer;
  Table<PosTaxRecord> tax_tables;
  Table<PosAccountRecord> accounts;
  Table<PosProductRecord> products;

  // What opener.open is given. A table added to the struct must be added here too, or it is not
  // opened with the rest.
  std::vector<FileEntry> entries() const {
    return {options, customers, transactions, distribution, sales_tax,
            journal, transfer,  tax_tables,   accounts,     products};
  }
};

// Which of a receipt's transactions post. A run remembers this as the amount of its item.
using PostedSet = std::bitset<Receipt::most_records>;

// Bit n stands for the transaction at index n. With three transactions of which the middle one is
// refused, bits 0 and 2 are set, and the run remembers 1 + 4 = 5. Changing the order of a
// receipt's transactions would therefore change the meaning of amounts already remembered.
PostedSet posted_set(const Receipt& receipt) {
  PostedSet posted;
  for (std::size_t index = 0; index < std::min(posted.size(), receipt.transactions.size()); ++index)
    posted[index] = receipt.transactions[index].posts();
  return posted;
}

// Makes the report of a receipt posted by an earlier run tell what that run did, not what the
// files would allow today. A transaction that posted then loses any refusal look_up has just given
// it, and one that would post only now is marked as refused. One refused both times keeps its
// present reason.
void refuse_all_but(Receipt& receipt, const PostedSet& posted) {
  for (std::size_t index = 0; index < std::min(posted.size(), receipt.transactions.size()); ++index) {
    PosTransaction& transaction = receipt.transactions[index];
    if (posted[index]) {
      transaction.refusal = "";
    } else if (transaction.posts()) {
      transaction.refusal = "refused by an earlier run.";
    }
  }
}

class ReceiptPosting {
 public:
  // Expects the files to be open, since the options and accounts are read while the members are
  // initialised. Missing options make value() throw, whereas a missing accounts record gives an
  // empty one.
  ReceiptPosting(const ReceiptFiles& files, const TransferHeader& header,
                 const ReportDestination& destination)
      : rt_(files.options.runtime()),
        files_(files),
        options_(files.options.find(code_of(Module::ar)).value()),
        accounts_(first_record(files.accounts).value_or(PosAccountRecord{})),
        run_(files.transfer, header, [this](const FileError& error) { note_failure(error); }),
        report_(rt_, destination) {
    // Members are initialised in the order of their declaration, so run_ exists before report_ and
    // can be given the report only here.
    run_.hold_report(report_);
  }

  void run() {
    rt_show(rt_, "[M0513K]Please wait...Processing Point of Sale Transfer file.<>");
    Progress progress(rt_, "");
    ReceiptReader reader(files_.transfer);
    while (std::optional<Receipt> receipt = reader.next()) {
      if (progress.due()) rt_show(rt_, "[M0825]Working on receipt # <N000008!", shown_number(*receipt));
      const Outcome outcome = transfer(*receipt);
      report_.print_receipt(*receipt, outcome);
    }
    // Comes after the last receipt and before the totals, which print the notes of the run.
    run_.end_items();
    if (files_.transfer.ends_in_short_record()) report_.print_short_record();
    if (!unsaved_number_.empty())
      report_.print(" *** Error resetting the current invoice number to " + unsaved_number_ + " ***");
    report_.print_totals(run_);
    run_.finish(report_);
  }

 private:
  // Keeps the number within the eight digits of the progress message: -5 shows as 0 and 123456789
  // as 99999999. The report prints the number unclamped.
  static double shown_number(const Receipt& receipt) { return std::clamp(receipt.number, 0, 99999999); }

  // Settles one receipt, changing its refusals and invoice numbers on the way, so the report must
  // print it afterwards. The lookups come first because both the set of posting transactions and
  // the report of an earlier outcome build on the refusals.
  Outcome transfer(Receipt& receipt) {
    for (PosTransaction& transaction : receipt.transactions) look_up(transaction);
    const TransferRun::Item item = run_.item(receipt.position, receipt.content);
    if (const std::optional<Outcome> earlier = run_.earlier_outcome(item)) {
      // The amount of the item is the posted set that was stored when the receipt was written.
      if (earlier == Outcome::transferred_earlier)
        refuse_all_but(receipt, static_cast<unsigned>(item.amount()));
      return *earlier;
    }
    const PostedSet posted = posted_set(receipt);
    // With every transaction refused there is nothing to write or remember. The outcome does not
    // show, because the report prints the refusal of each line instead.
    if (posted.none()) return Outcome::transferred;

    // A starting number below 1 counts as 1.
    const int first_number = std::max(leading_number(options_.starting_invoice_number), 1);
    const int next_number = number_invoices(receipt, first_number);
    next_options_ = options_;
    // If the receipt holds one sale and the starting number is 123, number_invoices answers 124
    // and "000124" is stored. A receipt that takes no number leaves the field exactly as it was.
    if (next_number != first_number) next_options_.starting_invoice_number = zero_padded(next_number, 6);
    const Outcome outcome = run_.change(
        item, [&](FileChange& change) { write(change, receipt); }, static_cast<double>(posted.to_ulong()));
    // When nothing was written the old options stay, so the next receipt is offered the same
    // number again.
    if (outcome != Outcome::not_written) options_ = next_options_;
    return outcome;
  }

  // Records the first reason found and leaves an existing refusal alone. A replaced transaction is
  // not checked for its customer.
  void look_up(PosTransaction& transaction) const {
    if (!transaction.refusal.empty()) return;
    if (!files_.distribution.find_key(transaction.distribution_key())) {
      transaction.refusal = "invalid product code.";
    } else if (!transaction.is_replaced() && !files_.customers.find_key(transaction.customer_id)) {
      transaction.refusal = "customer not found.";
    }
  }

  // Runs inside run_.change and puts all records of the receipt into that one change. It relies on
  // look_up: the value() calls on the customer and distribution lookups would throw for a key that
  // is not there.
  void write(FileChange& change, const Receipt& receipt) const {
    // The invoice numbers are taken first, so that no stop can have them handed out again.
    change.rewrite(files_.options, next_options_);
    for (const PosTransaction& transaction : receipt.transactions) {
      if (!transaction.posts()) continue;
      Row<ArCustomerRecord> customer = files_.customers.find(transaction.customer_id).value();
      update_customer(customer, transaction);
      change.add(files_.transactions, record_of(transaction, customer.terms_code, options_));
      change.rewrite(files_.customers, customer);
    }
    const auto distribution_of = [this](const PosTransaction& transaction) -> ArDistributionRecord {
      return files_.distribution.find(transaction.distribution_key()).value();
    };
    for (const JournalXferRecord& entry : ledger_entries(receipt, distribution_of, accounts_))
      change.add(files_.journal, entry);
    for (const PosTaxRecord& tax : taxes_of(receipt)) add_tax(change, tax);
  }

  // Adds to the running totals of a tax table, or starts the table with the receipt's own figures.
  // A table at 100.00 taxable and 6.00 tax that receives 50.00 and 3.00 ends at 150.00 and 9.00.
  void add_tax(FileChange& change, const PosTaxRecord& tax) const {
    std::optional<Row<PosTaxRecord>> table = files_.tax_tables.find(tax.keys().front());
    if (!table) {
      change.add(files_.tax_tables, tax);
      return;
    }
    table->taxable_amount += tax.taxable_amount;
    table->tax_amount += tax.tax_amount;
    change.rewrite(files_.tax_tables, *table);
  }

  // Only a failure of the options file is kept, recognised by its description. The number is the
  // one that was to be saved, and run prints it before the totals so that the user can set it by
  // hand.
  void note_failure(const FileError& error) {
    if (error.description() == files_.options.description)
      unsaved_number_ = next_options_.starting_invoice_number;
  }

  Runtime& rt_;
  // Held by reference, so the files must outlive the posting.
  const ReceiptFiles& files_;
  // As last written. They are not read again between receipts, which the exclusive opening of the
  // file allows.
  Row<ArOptionsRecord> options_;
  Row<ArOptionsRecord> next_options_;  // once the receipt at hand is posted
  PosAccountRecord accounts_;
  TransferRun run_;
  ReceiptsReport report_;
  // Empty as long as no failure to save the options was reported.
  std::string unsaved_number_;
};

std::string continue_prompt(const char* help_code) {
  return "03]Press " + enter_symbol + " to continue...<I000001" + help_code + ">";
}

// One account that is set is enough to go on; the import stops only when all of them are blank.
void require_tax_accounts(Runtime& rt, const PosAccountRecord& accounts) {
  const auto is_unset = [](const Text<6>& account) { return zeros_as_blanks(account).blank(); };
  if (!std::all_of(accounts.tax_accounts.begin(), accounts.tax_accounts.end(), is_unset)) return;
  abandon_item(
      rt,
      "You have not set up General Ledger account numbers for your Point of Sale tax tables.  In "
      "order to import information into Accounts Receivable, you must first set up these accounts by "
      "running the G/L Account Distribution File Maintenance program in Point of Sale.",
      continue_prompt("001"));
}

// Sales, payments and returns must each have a product code that exists in the distribution file.
// A null code fails without a lookup.
void require_product_codes(const Table<ArDistributionRecord>& distribution,
                           const PosProductRecord& products) {
  const auto is_valid = [&](std::string_view code, char product) {
    return product != '\0' && distribution.find_key(ArDistributionRecord::key(code, product));
  };
  if (is_valid(ar_code::sale, products.sales) && is_valid(ar_code::payment, products.payments) &&
      is_valid(ar_code::goods_returned, products.returns)) {
    return;
  }
  abandon_item(distribution.runtime(),
               "You have not set up valid product codes in Point of Sale for Accounts Receivable sales and "
               "returns transactions.  In order to transfer this information into Accounts Receivable, you "
               "must first set up these product codes by running the G/L Account Distribution File "
               "Maintenance program in Point of Sale.",
               continue_prompt("002"));
}

ReceiptFiles receipt_files(const Table<ArOptionsRecord>& options, const ArFileNames& names) {
  Runtime& rt = options.runtime();
  const std::string name = PosTransferRecord::file_name(names.generation, names.company_id);
  const std::string taxes =
      rt.common.company_rec.path(Module::in) + PosTaxRecord::file_name(names.company_id);
  return {.options = options,
          .customers = {rt, names.customers(), "Accounts Receivable Customer file"},
          .transactions = {rt, names.transactions(), "Accounts Receivable Transactions file"},
          .distribution = {rt, names.distribution(), "Accounts Receivable Distribution file"},
          .sales_tax = {rt, names.sales_tax(), "Accounts Receivable Sale Tax file"},
          .journal = {rt, names.temporary_gl(), "Accounts Receivable Temporary G/L Transfer file"},
          .transfer = {rt, names.path, name, "Transfer file named " + name, sizeof(PosTransferRecord)},
          .tax_tables = {rt, taxes, "Point of Sale Supplemental Tax file"},
          .accounts = {rt, PosAccountRecord::file_name, "Point of Sale Account Distribution file"},
          .products = {rt, PosProductRecord::file_name, "Point of Sale In-House Product Code file"}};
}

void import_receipts(Runtime& rt) {
  const std::string& id = rt.common.company_id;
  rt_show(rt, "[M0301KM1702L]Opening the Accounts Receivable data files...Please Wait<>");
  const FileOpener opener(rt, Module::ar);
  const std::string path =
      opener.company(is_single_user(rt) ? "Company file for " + id : "Company file").path(Module::ar);
  // Opened ahead of the other files because its record holds the generation from which their names
  // are made.
  const Table<ArOptionsRecord> options_file(rt, options_file_name(path, Module::ar, id),
                                            "Accounts Receivable Module Options file", open_mode::exclusive);
  const ArOptionsRecord options = opener.options(options_file, Module::ar, "Error reading A/R Options file.");
  const ReceiptFiles files = receipt_files(options_file, {path, options.file_generation.str(), id});
  // Comes before the remaining files are opened and before the user is asked anything.
  end_if_transferred_before(files.transfer);
  opener.open(files.entries());

  const ReportDestination destination = ask_destination(rt, '1');
  if (!CHECKTAXCODES(rt, files.distribution)) return;
  const TransferHeader header = CHKXFERFILE(files.transfer);
  // Both checks are skipped when their file has no record.
  if (const auto accounts = first_record(files.accounts)) require_tax_accounts(rt, *accounts);
  if (const auto products = first_record(files.products))
    require_product_codes(files.distribution, *products);
  ReceiptPosting(files, header, destination).run();
}

// Returns to whichever program started the import, as told by the entry flag.
[[noreturn]] void EXITIMPORT(Runtime& rt) {
  if (rt.common.hand_over.entry_flag == started_by_point_of_sale) rt_chain(rt, "PSGATE.RTM");
  return_to_selector(rt);
}

}  // namespace

int run_receipts_import(Station& station) { return run_import(station, import_receipts, EXITIMPORT); }

}  // namespace qta::imports
