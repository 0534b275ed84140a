#pragma once

#include "apps/gl/ledger.h"
#include "apps/gl/query_rules.h"
#include "runtime/report.h"

namespace qta::gl {

// "DETAIL ACCOUNT"
std::string account_type_name(const GlMasterRecord& account);

// Printed copies of accounts, each on a new page.
class QueryReport {
 public:
  QueryReport(const Ledger& ledger, const ReportDestination& destination);

  // A copy for the screen is shown at once.
  bool on_screen() const { return on_screen_; }
  void print_copy(const GlMasterRecord& account, const Span& span);
  void finish();

 private:
  const Ledger& ledger_;
  bool on_screen_;
  Report report_;
};

}  // namespace qta::gl
