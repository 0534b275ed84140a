/*
 * Declares the control report of transaction entry, which remembers the source last printed in
 * order to know when a new page is due.
 */
#pragma once

#include <string>

#include "apps/gl/batch_totals.h"
#include "apps/gl/entry_rules.h"
#include "runtime/report.h"

namespace qta::gl {

// Each source begins a page of its own.
class EntryReport {
 public:
  EntryReport(Runtime& rt, const ReportDestination& destination, int session);

  void print_line(int number, const std::string& source_name, const GlTransactionRecord& line);
  void finish(const EntryTotals& totals, const BatchTotals& expected);

 private:
  void print_heading();

  Runtime& rt_;
  int session_;
  std::string source_;
  // Declared last, so that the members its heading reads exist before it does.
  Report report_;
};

}  // namespace qta::gl
