/*
 * Deletes lines of the current period, in the order mark, remove, report. The expected batch
 * totals are obtained first; the user then marks lines account by account, and the marked lines
 * are removed together once marking ends. The removed lines are summed and kept for the control
 * report, which sets them beside the expected totals. The ledger session holds the control record:
 * its balance less the marked amounts is what the user sees, and what must reach zero when the
 * options force a balance.
 */
#include <cmath>

#include "apps/common/program_switch.h"
#include "apps/gl/account_input.h"
#include "apps/gl/batch_totals.h"
#include "apps/gl/entry_rules.h"
#include "apps/gl/functions.h"
#include "apps/gl/line_review.h"
#include "apps/gl/report_parts.h"

namespace qta::gl {
namespace {

void print_totals(Report& report, const LineTotals& removed, const BatchTotals& expected) {
  const auto print_sums = [&](const char* label, double amount, const char* kind, double count, double hash) {
    Line line;
    line.tab(7).text(label).number(amount_mask, amount).text(kind).tab(53).number("####-", count);
    report.print(line.text("   ").number("############-", hash));
  };
  report.PAGECHECK(12);
  report.print();
  report.print(rule('-'));
  report.print(Line().tab(49).text("TRANS. QTY.   ACCOUNT NO."));
  // The two halves of a row are separate: the amounts are the debits and credits removed, while
  // the quantity and account columns compare the batch with what was removed.
  print_sums("TOTAL DEBITS    ", removed.debits, "   BATCH", expected.batch_count, expected.batch_hash);
  print_sums("TOTAL CREDITS   ", removed.credits, "   ACTUAL", removed.lines, removed.account_hash);
  report.print(Line().tab(23).repeat('=', 15).tab(53).text("=====   ").repeat('=', 13));
  // Differences are printed without a sign: 5 lines expected and 4 removed, or the other way
  // round, both print 1.
  print_sums("DIFFERENCE      ", std::fabs(removed.net()), "", std::abs(expected.batch_count - removed.lines),
             std::fabs(expected.batch_hash - removed.account_hash));
  end_report(report);
}

// Lines are only marked while the user goes through the accounts, and the marks take the system balance down
// at once. Neither the accounts nor the control record change before the session ends: each line then leaves
// its account and the control counts together. A session that is cut off has changed nothing but the marks,
// which the next one takes over, with the same effect on its balance.
class TransactionDeletion {
 public:
  TransactionDeletion(const Ledger& ledger, LedgerSession& session, const BatchTotals& expected)
      : ledger_(ledger),
        rt_(ledger.rt),
        session_(session),
        expected_(expected),
        marks_(ledger.transactions, [this](const GlTransactionRecord& line) { return takes_over(line); }) {}

  Key run() {
    // The report is printed after a runtime error too, and then lists the lines removed up to that
    // point.
    const Key key = with_report_end([&] { return mark_and_remove(); }, [&] { print_report(); });
    rt_show(rt_, "[M0201KL]<>");
    rt_show(rt_, "[M0501]DB[M0017]CR[M0034]TRANS.[M0048]ACCT.NO[H]<q050412q002012o004105o005709!",
            removed_.debits, removed_.credits, removed_.lines, removed_.account_hash);
    wait_at(rt_, "[M0701KL]PRESS 'ENTER'[H]<I001501>");
    return key;
  }

 private:
  double system_balance() const { return session_.control().system_balance - marks_.amount(); }
  void show_balance() { rt_show(rt_, "[M0151L]SYSTEM BALANCE[H]<Q016612!", system_balance()); }

  Key mark_lines() {
    rt_fkeys(rt_, "0 F10 - Done");
    for (;;) {
      show_balance();
      if (const auto account_key = GETACCOUNT(ledger_, "[M0201KM0301L]ACCOUNT NUMBER:[H]<N{2 0}001706038>")) {
        review(*account_key);
      } else if (const Key key = rt_.common.last_key; Input{key}.leaves()) {
        // With nothing marked the user may leave a ledger that was already out of balance.
        // Otherwise, marking lines of 250 in a balanced ledger shows -250 until lines of -250 are
        // marked as well.
        const bool must_balance = marks_.count() > 0 && ledger_.options.balance_default == 'Y';
        if (!must_balance || std::fabs(system_balance()) <= half_cent) return key;
        rt_message(rt_, coded(25));
      }
    }
  }

  // Only lines of the current period from sources 1 to 7 can be deleted.
  bool offers(const GlTransactionRecord& line) const {
    const Text<2>& period = ledger_.options.current_period;
    return !is_special_source(line.source_code) && line.posting_period == period &&
           line.entry_period == period;
  }

  // A mark that this program could have made, on a line whose account is still where the mark says.
  bool takes_over(const GlTransactionRecord& line) const {
    // Removal finds the account by this position alone, so a mark whose position no longer fits
    // would take the amount off another account.
    const std::optional<GlAccount> account = READACCOUNT(ledger_.master, line.account_key.str());
    return offers(line) && account && account->position == line.line_extra.value();
  }

  void review(const std::string& account_key) {
    const std::optional<GlAccount> account = READACCOUNT(ledger_.master, account_key);
    if (!account) return;
    rt_show(rt_, review_columns);
    rt_show(rt_, "[H]<a031706a032500!", account_key, account->account_title);
    const LineReview lines{
        .offers = [&](const GlTransactionRecord& line) { return offers(line); },
        .ask_about = [&](LineRow& line, int row) { return ask_about(line, row, account->position); },
        .goes_on = [&] { return goes_on(account_key); }};
    lines.run(ledger_.transactions, account_key);
  }

  bool ask_about(LineRow& line, int row, RecordPosition account_position) {
    const bool marked = marks_.is_marked(line);
    const Answer answer = rt_inputyn(rt_, move_to(row, 69) + "KH]<Y006901088>", marked);
    // The account's position goes into the mark, to be read back when the line is removed.
    if (answer.yes() && !marked) marks_.mark(line, account_position);
    if (answer.no() && marked) marks_.unmark(line);
    show_balance();
    return answer.accepted();
  }

  bool goes_on(const std::string& account_key) {
    char answer = 'Y';
    if (!rt_inputfield(rt_, "[M2001KL]CONTINUE (Y/N):[HS04](C=CANCEL)<C001701029>", answer, "YNC").accepted())
      return false;
    // N keeps the marks and leaves the account, as backing out does; C leaves too but first takes
    // off the marks of this account, those of an earlier visit included.
    if (answer == 'C') {
      rt_show(rt_, "[M2001HZ]CANCELLING DELETIONS...<>");
      for (LineRow& line : marks_.marked_lines(account_key)) marks_.unmark(line);
    }
    return answer == 'Y';
  }

  Key mark_and_remove() {
    const Key key = mark_lines();
    rt_show(rt_, "[M2001HZ]DELETING TRANSACTIONS...<>");
    for (const LineRow& line : marks_.marked_lines()) {
      session_.remove(line, ledger_.master.fetch(line.line_extra.value()));
      // Copies are kept because the report is printed when the rows are gone. Adding them after
      // the removal keeps a line that failed out of the totals.
      removed_lines_.push_back(line);
      removed_.add(line);
    }
    session_.sync();
    return key;
  }

  // Only once the lines are gone: a printer's question must not stop a balanced deletion half-way.
  void print_report() {
    if (!expected_.report || removed_lines_.empty()) return;
    const auto heading = [](Report& page) { print_review_heading(page, "          AMOUNT"); };
    Report report(rt_, *expected_.report,
                  {.title = "Delete Transactions Control Report", .heading = heading});
    for (const GlTransactionRecord& line : removed_lines_) {
      report.print_detail(review_line(rt_, line).tab(65).number(amount_mask, line.amount));
    }
    print_totals(report, removed_, expected_);
  }

  const Ledger& ledger_;
  Runtime& rt_;
  LedgerSession& session_;
  const BatchTotals& expected_;
  // Has to stay below ledger_: the check passed to it reads the ledger, and members are set up in
  // the order they are declared.
  DeletionMarks marks_;
  LineTotals removed_;
  std::vector<GlTransactionRecord> removed_lines_;
};

}  // namespace

Key GLDELETE(const Ledger& ledger) {
  if (ledger.options.allow_changes == 'N') abandon_item(ledger.rt, coded(13));
  LedgerSession session(ledger.master, ledger.transactions);
  // The session is opened first because its control record supplies the balance handed over here;
  // without totals the deletion does not start.
  const std::optional<BatchTotals> expected = BATCHTOTALS(ledger, session.control().system_balance);
  return expected ? TransactionDeletion(ledger, session, *expected).run() : ledger.rt.common.last_key;
}

}  // namespace qta::gl
