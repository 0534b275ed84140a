/*
 * Posts the lines of one entry session and keeps the totals and the report in step with them.
 * post() completes a line, changes its accounts in memory, hands everything to the ledger session
 * at once, and then counts and prints it.
 */
#include "apps/gl/entry_session.h"

#include "apps/gl/account_input.h"

namespace qta::gl {

EntrySession::EntrySession(const Ledger& ledger, LedgerSession session, const BatchTotals& expected)
    : ledger_(ledger),
      session_(std::move(session)),
      expected_(expected),
      opening_balance_(session_.control().system_balance) {
  if (expected.report) start_report(*expected.report);
}

void EntrySession::post(const Batch& batch, GlTransactionRecord line) {
  const GlOptionsRecord& options = ledger_.options;
  line.source_code = batch.source_code;
  line.posting_period = two_digits(batch.when.period);
  line.entry_period = options.current_period;

  std::vector<GlAccount> accounts = {READACCOUNT(ledger_.master, line.account_key.str()).value()};
  if (post_entry(accounts.front(), options.is_balance_sheet_account(line.account_key), line.source_code,
                 line.amount, batch.when)) {
    // True from post_entry means that retained earnings must follow. A missing account throws
    // here, before anything is posted.
    accounts.push_back(READACCOUNT(ledger_.master, options.retained_earnings_account()).value());
    adjust_retained_earnings(accounts.back(), line.amount, options.period_no());
  }
  std::vector<LedgerSession::NewLine> lines = {{ledger_.transactions, line}};
  const bool repeats = line.source_code == source::repeating || line.source_code == source::reversing;
  // Repeating and reversing lines are also kept in the repeating file, in the same posting.
  if (repeats) lines.push_back({ledger_.repeating, line});

  session_.post(lines, accounts);
  // Comes after the posting, so a line whose posting throws is not counted.
  totals_.add(line);
  if (report_) report_->print_line(totals_.lines, batch.source_name, line);
}

void EntrySession::finish_report() {
  // Without lines the report is dropped with no totals. A second call does nothing.
  if (report_ && totals_.lines > 0) report_->finish(totals_, expected_);
  report_.reset();
}

}  // namespace qta::gl
