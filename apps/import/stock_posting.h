#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "apps/common/file_change.h"
#include "apps/import/costing_rules.h"
#include "apps/import/transfer_file.h"

namespace qta::imports {

struct StockFiles {
  Table<ItemRecord> items;
  Table<CostRecord> costs;
  Table<SerialItemRecord> serial_items;
  Table<SerialTrackingRecord> tracking;
  Table<InventoryTransactionRecord> transactions;
  std::optional<PlainFile> serial_transfer;
};

// A movement that has been costed and not yet written, or the reason why it never will be.
struct StockPlan {
  std::string objection;
  double cost = 0;
  std::function<void(FileChange&)> writes;
};

// Works out what movements do to the open inventory files.
class StockPosting {
 public:
  StockPosting(const StockFiles& files, const InventoryOptionsRecord& options);

  StockPlan plan(const Movement& movement, Row<ItemRecord> item);

 private:
  // The cost, with the writes to the layers or the serial items.
  StockPlan plan_costing(const Movement& movement, ItemRecord& item);
  StockPlan plan_serial_sale(const Movement& movement, const ItemRecord& item);
  StockPlan plan_serial_return(const Movement& movement) const;
  std::optional<InvSerialTransferRecord> serial_information(const Movement& movement);

  const StockFiles& files_;
  std::string generation_;
  bool tracks_serial_items_;
  // Where each unit stands in the serial transfer file, by item ID and serial number.
  std::unordered_map<std::string, RecordPosition> serial_records_;
};

}  // namespace qta::imports
