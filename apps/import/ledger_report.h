#pragma once

#include "apps/import/transfer_run.h"
#include "records/gl_records.h"

namespace qta::imports {

// Of the whole file, as the counts are.
struct LedgerTotals : Tally {
  int moved = 0;  // by this run and by earlier ones
  double debits = 0;
  double credits = 0;
  int unwritten = 0;  // lines of groups that did not reach the disk

  using Tally::count;
  // The amount of a line that was transferred, by this run or an earlier one, goes into the totals.
  std::string count(Outcome outcome, double amount);
  // Adds the counts of a group of lines whose change reached the disk, or of one that did not: its lines
  // were then not transferred, and none of them moved.
  void add_group(const LedgerTotals& group, bool made);
  // Lines that were found, but whose group could not be written, are something to transfer all the same.
  bool found_nothing() const { return Tally::found_nothing() && unwritten == 0; }
};

// The control report of the ledger imports.
class LedgerReport : public Report {
 public:
  LedgerReport(Runtime& rt, const ReportDestination& destination, const std::string& add_on_name,
               int session);

  void print_line(const GlTransactionRecord& entry, std::string_view date, std::string_view action);
  void print_action(std::string_view action);
  void print_totals(const LedgerTotals& totals, const TransferRun& run, const std::string& next_file_name);

 private:
  // As the station shows it. The lines of a transfer file mostly share their date, and the station's
  // order of day, month and year stays while it runs.
  const std::string& shown(std::string_view date);

  Runtime& runtime_;
  std::string last_date_;
  std::string last_shown_;
  bool shown_any_ = false;
};

}  // namespace qta::imports
