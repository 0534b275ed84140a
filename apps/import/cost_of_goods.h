#pragma once

#include <optional>

#include "apps/import/inventory_report.h"
#include "records/gl_records.h"
#include "records/point_of_sale.h"

namespace qta::imports {

// Where the cost of goods sold goes when the company has a ledger.
struct CostLedger {
  Table<GlMasterRecord> master;
  Table<GlTransactionRecord> transactions;
  std::optional<Table<PosAccountRecord>> accounts;  // only point of sale names the two accounts
  std::string current_period;
  std::string current_earnings;  // which takes no postings
};

// Offers the total of all runs through the transfer file to the ledger, less what an earlier run has posted,
// and reports what became of it. Both sides are posted, or neither.
void settle_cost_of_goods(double total, const std::optional<CostLedger>& ledger, TransferRun& run,
                          InventoryReport& report);

}  // namespace qta::imports
