#pragma once

#include "apps/import/receipt.h"
#include "apps/import/transfer_run.h"

namespace qta::imports {

// The control report of the point-of-sale import, which counts what it prints.
class ReceiptsReport : public Report {
 public:
  ReceiptsReport(Runtime& rt, const ReportDestination& destination);

  // The outcome is that of the transactions that were not refused.
  void print_receipt(const Receipt& receipt, Outcome outcome);
  void print_short_record();
  void print_totals(const TransferRun& run);

 private:
  struct Total {
    int count = 0;
    double amount = 0;

    void add(double more);
  };

  void print_line(Line line, std::string_view status);
  void print_total(std::string_view label, const Total& total);

  Runtime& runtime_;
  Total processed_;
  Total transferred_;  // by this run and by earlier ones
  int transferred_earlier_ = 0;
};

}  // namespace qta::imports
