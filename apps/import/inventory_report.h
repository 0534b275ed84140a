#pragma once

#include "apps/import/transfer_run.h"

namespace qta::imports {

// One side of the cost of goods sold.
struct CostEntry {
  std::string account;
  std::string status;
};

// The control report of the inventory import.
class InventoryReport : public Report {
 public:
  InventoryReport(Runtime& rt, const ReportDestination& destination, const std::string& add_on_name);

  void print_movement(const InvTransferRecord& record, std::string_view description, double cost,
                      std::string_view status);
  void print_status(std::string_view status);
  void print_serial_number(std::string_view serial_number);

  void print_cost_of_goods(double total, std::string_view remark);
  void print_cost_entries(double total, const CostEntry& debit, const CostEntry& credit);
  // The counts are those of the whole file; the transferred include those of earlier runs.
  void print_totals(int processed, int transferred, int transferred_earlier, const TransferRun& run);

 private:
  void print_heading();
  void begin_cost_section();

  bool past_movements_ = false;
};

}  // namespace qta::imports
