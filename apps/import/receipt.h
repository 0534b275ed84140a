#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "apps/import/transfer_file.h"
#include "records/ar_records.h"

// Point-of-sale receipts as the transfer file holds them.

namespace qta::imports {

struct PosTransaction {
  enum class Origin {
    heading,
    total,          // the totals of a receipt take the place of the headings before them
    replaced_sale,  // such a heading; it still says how the sale is distributed
  };

  Text<6> customer_id;
  Text<2> code;
  double amount = 0;  // negative for a payment or a return
  double tax = 0;
  Text<8> date;
  char product_code = ' ';
  double gift = 0;
  bool follows_sale = false;
  Origin origin = Origin::heading;

  std::string refusal;  // "invalid product code."; empty while nothing speaks against it
  std::string invoice_number;

  bool is_sale() const { return code == ar_code::sale; }
  bool is_payment() const { return code == ar_code::payment; }
  bool is_return() const { return code == ar_code::goods_returned; }
  bool is_replaced() const { return origin == Origin::replaced_sale; }
  bool posts() const { return refusal.empty() && !is_replaced(); }
  bool has_gift() const { return is_payment() && gift > 0.009; }
  std::string distribution_key() const { return ArDistributionRecord::key(code, product_code); }
};

using TaxTables = std::array<double, PosTaxDetailRecord::table_count>;

struct Receipt {
  static constexpr std::size_t most_records = 5;

  std::int32_t number = 0;
  RecordPosition position = 0;  // of its first record
  std::string content;          // all of its records
  // One for each record other than the tax details, in their order. What no file could take is refused.
  std::vector<PosTransaction> transactions;
  TaxTables taxable{};
  TaxTables tax{};
};

// Puts receipts together from their records.
class ReceiptBuilder {
 public:
  // The records are not empty, and have one receipt number.
  Receipt build(const std::vector<PosTransferRecord>& records);

 private:
  void add_transaction(Receipt& receipt, const PosTransferRecord& record);

  char sale_product_ = ' ';  // of the latest sale's heading, for the totals that follow
};

class ReceiptReader {
 public:
  explicit ReceiptReader(const TransferFile& file) : file_(file) {}

  // Nothing after the last one.
  std::optional<Receipt> next();

 private:
  const TransferFile& file_;
  RecordPosition position_ = first_data_record;
  ReceiptBuilder builder_;
};

}  // namespace qta::imports
