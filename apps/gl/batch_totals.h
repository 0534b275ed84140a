#pragma once

#include <optional>

#include "apps/gl/ledger.h"
#include "runtime/report_destination.h"

namespace qta::gl {

// What the user says of a session before it begins, for the control report to compare with what was done.
struct BatchTotals {
  std::optional<ReportDestination> report;
  int batch_count = 0;
  double batch_hash = 0;
};

// Nothing when the user cancels.
std::optional<BatchTotals> BATCHTOTALS(const Ledger& ledger, double system_balance);

}  // namespace qta::gl
