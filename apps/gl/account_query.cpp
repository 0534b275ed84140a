/*
 * Shows the balances of general ledger accounts one after another, with their transactions and
 * printed copies on request. run() nests two loops: the outer one settles which periods to show,
 * if detail is kept, and the inner one asks for accounts and passes each to show(). The chosen
 * span serves both the screen listing and the printed copy. One report is opened at the first
 * copy, shared by all later ones, and finished after the loops end.
 */
#include "apps/gl/account_input.h"
#include "apps/gl/functions.h"
#include "apps/gl/query_report.h"
#include "apps/gl/report_parts.h"
#include "runtime/list_menu.h"
#include "runtime/messages.h"

namespace qta::gl {
namespace {

constexpr int first_row = 4;
constexpr int last_row = 18;

class AccountQuery {
 public:
  explicit AccountQuery(const Ledger& ledger)
      : ledger_(ledger), rt_(ledger.rt), offers_spans_(ledger.options.keep_detail == 'Y') {
    span_.current = ledger.options.period_no();
  }

  Key run() {
    const std::string keys = offers_spans_ ? "{2 }" : "{2 0*0}";
    // When detail is not kept there is no span to choose, and the body simply repeats until a
    // leaving key.
    while (!offers_spans_ || choose_span()) {
      while (const auto account_key =
                 GETACCOUNT(ledger_, "[M0101KL]ACCOUNT NUMBER:[H]<N" + keys + "001706038>")) {
        // Shows the full key, which can differ from what was typed when it came from the list or
        // gained its department digits.
        rt_show(rt_, "[H]<C011706!", *account_key);
        if (const std::optional<GlAccount> account = READACCOUNT(ledger_.master, *account_key))
          show(*account);
      }
      // GETACCOUNT also returns nothing for keys that do not leave the program. Those lead back to
      // the choice of periods, or to the account prompt when there is no such choice.
      if (Input{rt_.common.last_key}.leaves()) break;
    }
    return rt_.common.last_key;
  }

  void finish_report() {
    // The report is empty when no copy was ever printed.
    if (report_) report_->finish();
  }

 private:
  // False when the user leaves.
  bool choose_span() {
    for (;;) {
      rt_show(rt_, "[CM0201L]QUERY TRANSACTION DETAIL FOR WHICH PERIODS?<>");
      const int choice = choose_from(rt_, "{  0*0}01Y01021042608580103CAR<< QUERY ACCOUNT OPTIONS >",
                                     {"C - CURRENT PERIOD ONLY <120>", "A - ALL PERIODS YEAR-TO-DATE <120>",
                                      "R - RANGE OF PERIODS <120>"});
      if (Input{choice}.leaves()) return false;
      if (choice == list_result::escape) continue;
      // The choice is cast straight to Span::Kind, so the order of the menu entries has to agree
      // with that enum's values.
      span_.kind = static_cast<Span::Kind>(choice);
      // Backing out of the range prompts brings the menu up again.
      if (span_.kind != Span::Kind::range || ask_range()) return true;
    }
  }

  bool is_past_or_current(int period) const { return period >= 1 && period <= span_.current; }

  bool ask_range() {
    rt_show(rt_, "[CM0201L]VIEW TRANSACTION FOR A RANGE OF PERIODS<>");
    for (;;) {
      span_.beginning = 1;
      if (!rt_inputint(rt_, "[M0401KL]BEGINNING PERIOD:<N001902121>", span_.beginning).accepted())
        return false;
      if (!is_past_or_current(span_.beginning)) {
        // After this message, or after backing out of the ending period, the beginning is asked
        // again from 1.
        rt_message(rt_, coded(87));
      } else if (ask_ending()) {
        return true;
      }
    }
  }

  bool ask_ending() {
    for (;;) {
      span_.ending = span_.beginning;
      if (!rt_inputint(rt_, "[M0601KL]ENDING PERIOD...:<N001902122>", span_.ending).accepted()) return false;
      if (is_past_or_current(span_.ending) && span_.ending >= span_.beginning) return true;
      // With current period 6 and beginning 4, an ending of 7 gets message 88 for lying outside
      // the year so far, and 3 gets message 89 for coming before the beginning.
      rt_message(rt_, coded(is_past_or_current(span_.ending) ? 89 : 88));
    }
  }

  void show(const GlMasterRecord& account) {
    // The labels are drawn first and the values placed beside them by the next call, so the
    // positions in the two strings have to be changed together.
    rt_show(rt_,
            "[M0311L]TYPE:[M0501L]BEGINNING BALANCE:[RR]NON-CURRENT ENT..:[RR]PRIOR PD. "
            "ADJS...:[RS19]--------------"
            "[R]ADJ. BEGIN. BAL..:[RR]CURRENT ACTIVITY.:[RS19]==============[R]ENDING BALANCE...:<>");
    rt_show(rt_, "[H]<a012525a031701a032025q052014q072014q092014q112014q132014q152014!",
            account.account_title, account.account_type, account_type_name(account), account.balance,
            account.noncurrent_activity, account.prior_adjustments, account.adjusted_balance(),
            account.current_activity, account.ending_balance());
    for (;;) {
      char answer = 'Y';
      const Input input = rt_inputfield(
          rt_, "[M1901KL]CONTINUE (Y/N):[M0022L]('P'= PRINT A COPY)[H]<C001701056>", answer, "YNP");
      if (!input.accepted() || answer == 'N') return;
      if (answer == 'Y') break;
      // Printing a copy ends the display of this account without listing its lines. If the user
      // backs out of printing, the question is asked again.
      if (ready_to_print()) return report_->print_copy(account, span_);
    }
    if (account.account_type == GlMasterRecord::detail) list_lines(account);
  }

  bool ready_to_print() {
    // Only the first copy asks for a destination. Later copies reuse it, and unless the report
    // goes to the screen they wait for the user to set the paper.
    if (report_) {
      return report_->on_screen() ||
             wait_at(rt_, "[M2001KL]SET PAPER AT TOP OF FORM - PRESS 'ENTER'<I004201>").accepted();
    }
    const std::optional<ReportDestination> destination =
        rt_rptdest(rt_, "[M1601L]", ledger_.report_printers[0]);
    rt_show(rt_, "[M1601K]<>");
    if (destination) report_.emplace(ledger_, *destination);
    return destination.has_value();
  }

  void list_lines(const GlMasterRecord& account) {
    rt_show(rt_,
            "[M0301KL] SOURCE..REFERENCE...DATE....PE...PP...DESCRIPTION......................AMOUNT..<>");
    int row = first_row;
    for (const GlTransactionRecord& line : ledger_.transactions.scan(1, account.account_key)) {
      // Lines outside the span are skipped before the page test, so they neither use up a row nor
      // cause a pause.
      if (!span_.holds(line)) continue;
      // A page holds fifteen lines, rows 4 to 18. The test comes when a further line is waiting,
      // so exactly fifteen lines bring no question to continue.
      if (row > last_row) {
        if (!rt_inputyn(rt_, "[M2001KL]CONTINUE (Y/N):[H]<Y001701057>", true).yes()) return;
        rt_show(rt_, "[M0401K]<>");
        row = first_row;
      }
      // The row number is built into the markup: the first line gets "<a040401", the next
      // "<a050401".
      rt_show(rt_, "[H]<a" + two_digits(row++) + "0401a001008d002008a003002a003502a004025q006812!",
              line.source_code, line.reference, line.entry_date, line.entry_period, line.posting_period,
              line.description, line.amount);
    }
    wait_at(rt_, "[M2001KL]END OF TRANSACTIONS - PRESS 'ENTER'[H]<I003901>");
  }

  const Ledger& ledger_;
  Runtime& rt_;
  bool offers_spans_;
  Span span_;
  std::optional<QueryReport> report_;
};

}  // namespace

Key GLQUERY(const Ledger& ledger) {
  AccountQuery query(ledger);
  // Both callbacks refer to the local query, so they must not be kept beyond this call.
  return with_report_end([&] { return query.run(); }, [&] { query.finish_report(); });
}

}  // namespace qta::gl
