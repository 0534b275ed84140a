/*
 * Reads point-of-sale records, gathers neighbours with the same receipt number and builds a
 * Receipt from them. ReceiptReader::next finds where a receipt ends, and ReceiptBuilder::build
 * turns its records into transactions and tax tables. Bad data does not stop the reading: the
 * transaction stays in the receipt with a refusal text, and an empty text means that nothing was
 * found against it. Checks of single transactions come first, then those of the whole receipt,
 * which overwrite the earlier texts.
 */
#include "apps/import/receipt.h"

#include "apps/import/outside_values.h"

namespace qta::imports {
namespace {

using Origin = PosTransaction::Origin;

PosTransaction transaction_of(const PosTransferRecord& record) {
  PosTransaction transaction{.customer_id = record.customer_id,
                             .code = record.transaction_code,
                             .amount = record.amount,
                             .tax = record.tax_amount,
                             .date = record.date,
                             .product_code = record.product_code,
                             .gift = record.gift_amount};
  // The sign in the file does not matter here: a payment of 25 or of -25 becomes -25. A sale keeps
  // its sign, so that refusal_of can reject a negative one.
  if (transaction.is_payment() || transaction.is_return()) transaction.amount = -std::abs(transaction.amount);
  return transaction;
}

PosTransaction refused(const PosTransferRecord& record, std::string refusal) {
  PosTransaction transaction = transaction_of(record);
  transaction.refusal = std::move(refusal);
  return transaction;
}

// The first check that fails gives the text. A sale must come to at least 0.01, while a payment or
// a return may be zero. A gift counts only on a payment, so it is tested only there.
std::string refusal_of(const PosTransaction& transaction) {
  if (!transaction.is_sale() && !transaction.is_payment() && !transaction.is_return())
    return "invalid transaction code.";
  if (!is_real_amount(transaction.amount) || (transaction.is_sale() && transaction.amount < 0.01))
    return "invalid trans. amount.";
  if (!is_real_amount(transaction.tax)) return "invalid tax amount.";
  if (transaction.is_payment() && !is_real_amount(transaction.gift)) return "invalid gift amount.";
  return is_real_date(transaction.date) ? "" : "invalid date.";
}

// Sales are kept, marked as replaced, because the ledger distribution may still need them. Other
// headings are refused, but one that already has a refusal keeps its own text.
void replace_headings(Receipt& receipt) {
  for (PosTransaction& heading : receipt.transactions) {
    if (heading.is_sale()) {
      heading.origin = Origin::replaced_sale;
    } else if (heading.refusal.empty()) {
      heading.refusal = "replaced by the total.";
    }
  }
}

// Reads the same bytes again under the layout of a tax detail.
TaxTables tables_of(const PosTransferRecord& record) {
  const auto detail = record_from<PosTaxDetailRecord>(bytes_of(record));
  TaxTables tables{};
  std::copy(detail.amounts.begin(), detail.amounts.end(), tables.begin());
  return tables;
}

void refuse_all(Receipt& receipt, const std::string& refusal) {
  for (PosTransaction& transaction : receipt.transactions) transaction.refusal = refusal;
}

// Needs at least one transaction, which build makes sure of.
void check_whole_receipt(Receipt& receipt, std::size_t records_before_details) {
  if (receipt.number == 0) return refuse_all(receipt, "invalid receipt number.");
  if (records_before_details > Receipt::most_records) return refuse_all(receipt, "receipt too long.");
  const bool sound_taxes = std::all_of(receipt.taxable.begin(), receipt.taxable.end(), is_real_amount) &&
                           std::all_of(receipt.tax.begin(), receipt.tax.end(), is_real_amount);
  if (!sound_taxes && !receipt.transactions.front().is_payment()) refuse_all(receipt, "invalid tax amount.");
}

}  // namespace

void ReceiptBuilder::add_transaction(Receipt& receipt, const PosTransferRecord& record) {
  std::vector<PosTransaction>& transactions = receipt.transactions;
  PosTransaction transaction = transaction_of(record);
  if (record.record_type == PosTransferRecord::heading) {
    transaction.follows_sale = transaction.is_payment() && !transactions.empty();
    if (transaction.is_sale()) sale_product_ = record.product_code;
  } else if (record.record_type == PosTransferRecord::total) {
    const auto is_total = [](const PosTransaction& other) { return other.origin == Origin::total; };
    // Only the first total replaces what came before. A second call would mark the first total as
    // replaced too, since totals carry the sale code.
    if (std::none_of(transactions.begin(), transactions.end(), is_total)) replace_headings(receipt);
    transaction.code = ar_code::sale;
    // Set again from the record, because transaction_of makes the amount negative when the
    // record's own code is a payment or a return.
    transaction.amount = record.amount;
    transaction.tax = 0;
    transaction.product_code = sale_product_;
    transaction.origin = Origin::total;
  } else {
    return transactions.push_back(refused(record, "invalid record type."));
  }
  // Tested last, so that a total is judged by the code and amount it has just been given.
  transaction.refusal = refusal_of(transaction);
  transactions.push_back(transaction);
}

Receipt ReceiptBuilder::build(const std::vector<PosTransferRecord>& records) {
  Receipt receipt{.number = records.front().receipt_number};
  std::size_t before_details = 0;
  int details = 0;
  for (const PosTransferRecord& record : records) {
    receipt.content += bytes_of(record);
    if (record.record_type == PosTransferRecord::tax_detail) {
      // The first detail holds the taxable amounts and the second the taxes. Further ones add only
      // to the content.
      if (details == 0) receipt.taxable = tables_of(record);
      if (details == 1) receipt.tax = tables_of(record);
      ++details;
    } else if (details == 0) {
      add_transaction(receipt, record);
      ++before_details;
    } else {
      receipt.transactions.push_back(refused(record, "record out of order."));
    }
  }
  receipt.tax.back() = 0;  // the tenth table holds what is not taxed
  if (receipt.transactions.empty()) receipt.transactions.push_back({.refusal = "taxes without a sale."});
  check_whole_receipt(receipt, before_details);
  return receipt;
}

std::optional<Receipt> ReceiptReader::next() {
  const RecordPosition first = position_;
  std::vector<PosTransferRecord> records;
  while (const auto record = file_.rt_readnum<PosTransferRecord>(position_)) {
    // The loop breaks before position_ moves on, so the next call reads this record again as its
    // first. With numbers 7, 7, 8 the first call returns two records and leaves position_ at the
    // 8.
    if (!records.empty() && record->receipt_number != records.front().receipt_number) break;
    records.push_back(*record);
    ++position_;
  }
  if (records.empty()) return std::nullopt;
  Receipt receipt = builder_.build(records);
  receipt.position = first;
  return receipt;
}

}  // namespace qta::imports
