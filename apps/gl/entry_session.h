#pragma once

#include <optional>
#include <string>

#include "apps/gl/batch_totals.h"
#include "apps/gl/entry_report.h"

namespace qta::gl {

// The lines of one source that are entered in one go.
struct Batch {
  char source_code = '1';
  std::string source_name;
  PriorPeriod when;  // its period is the current one for all sources but "9" and "0"
};

// What one run of transaction entry has posted, and its control report.
class EntrySession {
 public:
  EntrySession(const Ledger& ledger, LedgerSession session, const BatchTotals& expected);

  // Completes the line for the batch, posts it and reports it. It is on the disk when this returns.
  void post(const Batch& batch, GlTransactionRecord line);
  GlAccount add_account(const GlMasterRecord& account) { return session_.add_account(account); }

  int number() const { return session_.number(); }
  const EntryTotals& totals() const { return totals_; }
  // With this session's transactions, but without its prior-period adjustments, which balance among
  // themselves.
  double system_balance() const { return opening_balance_ + totals_.transaction_total; }

  bool has_report() const { return report_.has_value(); }
  void start_report(const ReportDestination& destination) {
    report_.emplace(ledger_.rt, destination, number());
  }
  void finish_report();

 private:
  const Ledger& ledger_;
  LedgerSession session_;
  BatchTotals expected_;
  double opening_balance_;
  EntryTotals totals_;
  std::optional<EntryReport> report_;
};

}  // namespace qta::gl
