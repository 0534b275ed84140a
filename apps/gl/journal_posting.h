#pragma once

#include "apps/common/posting_progress.h"
#include "apps/gl/entry_rules.h"
#include "apps/gl/ledger.h"
#include "runtime/report.h"

namespace qta::gl {

// Posts summary journals as one entry session, with a line on the control report for each of their lines.
class JournalPosting {
 public:
  JournalPosting(const Ledger& ledger, const ReportDestination& destination);

  // The ledger's files must be open beside the journal. The postings are on the disk when this returns.
  void post(const Table<JournalXferRecord>& journal, PostingProgress& progress);
  void finish_report();

 private:
  // The action for the report.
  const char* post_line(const GlTransactionRecord& line, const PostingProgress::Item& item);
  void print(const GlTransactionRecord& line, const char* action);

  const Ledger& ledger_;
  LedgerSession session_;
  Report report_;
  LineTotals totals_;
  char printed_source_ = 0;
};

}  // namespace qta::gl
