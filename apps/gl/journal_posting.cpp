/*
 * Posts the lines of a summary journal to the ledger and prints each with its outcome. post takes
 * the lines in scan order, makes a ledger transaction of each and gives it to post_line, which
 * either refuses it with a reason or posts it together with its progress mark. The text that comes
 * back goes to the report through print. The entry session, the report and the totals live as long
 * as the object and are shared by successive calls of post, so finish_report belongs after the
 * last of them.
 */
#include "apps/gl/journal_posting.h"

#include <cmath>

#include "apps/common/file_change.h"
#include "runtime/dates.h"
#include "runtime/screens.h"

namespace qta::gl {
namespace {

constexpr int report_width = 132;
const std::string long_rule(report_width - 1, '-');
const char* const current_earnings_refusal = "*** CURRENT EARNINGS - NOT TRANSFERRED ***";

void print_heading(Report& report) {
  report.print(" ACCT.  DESCRIPTION                   REF.    SC   DATE       AMOUNT     ACTION");
  report.print(long_rule);
}

// Both periods come from the caller, which passes the ledger's current period; nothing in the
// journal's line decides them.
GlTransactionRecord line_of(const JournalXferRecord& entry, const Text<2>& period) {
  return {.account_key = entry.account_key,
          .description = entry.description,
          .reference = entry.reference,
          .source_code = entry.source_code,
          .entry_date = entry.entry_date,
          .amount = entry.amount,
          .posting_period = period,
          .entry_period = period};
}

}  // namespace

JournalPosting::JournalPosting(const Ledger& ledger, const ReportDestination& destination)
    : ledger_(ledger),
      session_(ledger.master, ledger.transactions),
      report_(ledger.rt, destination,
              {.title = "Transfer Summary Journals Control Report",
               .width = report_width,
               .heading = print_heading}) {}

void JournalPosting::post(const Table<JournalXferRecord>& journal, PostingProgress& progress) {
  rt_show(ledger_.rt, "[M1801KL]PROCESSING TRANSFERS - WORKING ON:<>");
  Progress shown(ledger_.rt, "[H]<C183606!");
  for (const Row<JournalXferRecord>& entry : journal.scan()) {
    const GlTransactionRecord line = line_of(entry, ledger_.options.current_period);
    shown.show(line.account_key);
    // Dividing the position by the record length numbers the record within the journal: with
    // records of 64 bytes, position 128 is item 2. A later run over the same file so finds the
    // mark of the same line.
    print(line,
          post_line(line, progress.item(entry.position / journal.rt_reclen(), bytes_of(entry.record()))));
  }
}

const char* JournalPosting::post_line(const GlTransactionRecord& line, const PostingProgress::Item& item) {
  // Asked before the other tests, so that a repeated run neither posts the line twice nor judges
  // it anew.
  if (item.state() == Posting::done) return "*** POSTED BY AN EARLIER RUN ***";
  // A NaN or infinite amount would spoil each balance and total that it was added to.
  if (!std::isfinite(line.amount)) return "*** AMOUNT ERROR ***";
  // Source "0" lines are never counted, so one that moved an account's activity would unbalance the ledger
  // unseen.
  if (!is_counted(line)) return "*** SOURCE ERROR ***";
  // The close sets this account to the period's income and folds none of its own activity, as entry knows.
  if (line.account_key == ledger_.options.current_earnings_account()) return current_earnings_refusal;
  std::optional<GlAccount> account = ledger_.master.find(GlMasterRecord::posting_key(line.account_key));
  if (!account) return "*** ACCOUNT ERROR ***";

  // The account takes the amount in memory first, because the session is handed the line and the
  // changed account together.
  post_current(*account, line.amount);
  // The line and the mark that it is posted are one change.
  try {
    FileChange change(ledger_.rt);
    session_.post(line, *account);
    item.finish();
    change.commit();
  } catch (const FileError&) {
    // The exception passes over the print in post, so the line is put on the report here before
    // the error goes on.
    print(line, "*** NOT TRANSFERRED ***");
    throw;
  }
  // Reached only after the commit: refused lines, and those posted by an earlier run, stay out of
  // the totals.
  totals_.add(line);
  return "*** TRANSFERRED ***";
}

void JournalPosting::print(const GlTransactionRecord& line, const char* action) {
  // A change of source code starts a new page, and so does the first line, since printed_source_
  // begins as 0.
  if (line.source_code != printed_source_) report_.rt_newpage();
  printed_source_ = line.source_code;
  Line text;
  text.text(line.account_key)
      .tab(9)
      .text(line.description)
      .tab(37)
      .text(line.reference)
      .tab(47)
      .repeat(line.source_code, 1);
  text.tab(50).text(rt_datetext(ledger_.rt, line.entry_date)).number(" " + amount_mask + " ", line.amount);
  report_.print_detail(text.text(action));
}

void JournalPosting::finish_report() {
  if (!report_.started()) return;
  report_.PAGECHECK(15);
  report_.print();
  report_.print(long_rule);
  report_.print();
  report_.print(format_number("TOTAL TRANSACTIONS ENTERED: #####", totals_.lines));
  report_.print(format_number("TOTAL DEBITS..............: #,###,###,###.##-", totals_.debits));
  report_.print(format_number("TOTAL CREDITS.............: #,###,###,###.##-", totals_.credits));
  report_.print(Line().tab(29).text("================"));
  report_.print(format_number("DIFFERENCE................: #,###,###,###.##-", totals_.net()));
  report_.print();
  report_.print("End Of - " + report_.title());
  report_.rt_rptclose();
}

}  // namespace qta::gl
