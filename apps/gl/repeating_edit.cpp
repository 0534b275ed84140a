/*
 * Lets the user go through repeating lines account by account to change, delete or keep them. A
 * change is written to the file as soon as it is made, while a deletion is a mark that is carried
 * out after the last account. Both move a running file balance, and when the options force a
 * balance the session cannot be left until that is within half a cent of zero. The optional
 * control report records both as they happen.
 */
#include <cmath>

#include "apps/common/file_change.h"
#include "apps/common/program_switch.h"
#include "apps/gl/account_input.h"
#include "apps/gl/entry_rules.h"
#include "apps/gl/functions.h"
#include "apps/gl/line_review.h"
#include "apps/gl/report_parts.h"

namespace qta::gl {
namespace {

// Edits are written at once; marked lines are removed when the session ends.
class RepeatingEdit {
 public:
  RepeatingEdit(const Ledger& ledger, const std::optional<ReportDestination>& destination)
      : ledger_(ledger), rt_(ledger.rt), marks_(ledger.repeating) {
    const auto heading = [](Report& report) { print_review_heading(report, "      AMOUNT  ACT"); };
    if (destination) {
      report_.emplace(
          rt_, *destination,
          Report::Layout{.title = "Edit Repeating Transactions Control Report", .heading = heading});
    }
  }

  Key run() {
    rt_show(rt_, "[M0130L]FORCE BALANCE:[H]<A004501!", ledger_.options.balance_default);
    const Key key = review_accounts();
    rt_show(rt_, "[M2001HZ]DELETING TRANSACTIONS...<>");
    // All the marked lines go, or none of them.
    FileChange change(rt_);
    for (const LineRow& line : marks_.marked_lines()) remove_line(ledger_.repeating, line);
    change.commit();
    return key;
  }

  void finish_report() {
    // The report may be unwanted, or wanted with nothing printed on it; neither gets a closing.
    if (!report_ || !report_->started()) return;
    report_->PAGECHECK(12);
    report_->print();
    report_->print(rule('-'));
    end_report(*report_);
  }

 private:
  // How far this session has moved the total of the file.
  double file_balance() const { return edited_amount_ - marks_.amount(); }
  void show_balance() { rt_show(rt_, "[M0151L]FILE BALANCE:[H]<Q016612!", file_balance()); }

  Key review_accounts() {
    for (;;) {
      rt_fkeys(rt_, "0 F10 - Menu");
      show_balance();
      if (const auto account_key =
              GETACCOUNT(ledger_, "[M0201K0101L]ACCOUNT NUMBER:[H]<N{2 0*0}001706038>")) {
        review(*account_key);
      } else if (const Key key = rt_.common.last_key; Input{key}.leaves()) {
        // Changing 100 to 130 and marking a line of 40 moves the file by -10, which under a forced
        // balance holds the user here until other edits or marks bring it back to zero.
        if (ledger_.options.balance_default != 'Y' || std::fabs(file_balance()) <= half_cent) return key;
        rt_message(rt_, coded(83));
      }
    }
  }

  void review(const std::string& account_key) {
    const std::optional<GlAccount> account = READACCOUNT(ledger_.master, account_key);
    if (!account) return;
    rt_show(rt_, "[M0462L]SKIP/EDIT/" + review_columns);
    rt_show(rt_, "[H]<a021706a022500!", account_key, account->account_title);
    rt_fkeys(rt_, "0 F10 - Done");
    const LineReview lines{
        .offers = [](const GlTransactionRecord& line) { return !is_special_source(line.source_code); },
        .ask_about = [&](LineRow& line, int row) { return ask_about(line, row); },
        .goes_on = [&] { return rt_inputyn(rt_, "[M2001KL]CONTINUE (Y/N):[H]<Y001701029>", true).yes(); }};
    lines.run(ledger_.repeating, account_key);
  }

  bool ask_about(LineRow& line, int row) {
    const bool marked = marks_.is_marked(line);
    // A marked line can only be skipped, and that takes its mark off again, so a line has to be
    // unmarked before it can be edited. Lines of other sources can be deleted but not edited.
    const char* allowed = marked ? "S" : line.source_code == source::repeating ? "SED" : "SD";
    char answer = 'S';
    // An edit that is backed out asks again for the same line. A finished one leaves 'E' as the
    // answer, which neither marks nor unmarks below.
    do {
      if (!rt_inputfield(rt_, move_to(row, 69) + "KH]<C006901115>", answer, allowed).accepted()) return false;
    } while (answer == 'E' && !edit(line, row));

    if (answer == 'D') {
      marks_.mark(line);
      print(line, " DEL");
    } else if (marked) {
      marks_.unmark(line);
      print(line, " UND");
    }
    show_balance();
    return true;
  }

  // False when the user backs out.
  bool edit(LineRow& line, int row) {
    // The form writes into the line itself, so backing out has to put this copy back; it also
    // supplies the old amount for the balance and the report.
    const GlTransactionRecord old = line;
    const std::string fields = move_to(row, 27) + "H]<A002725037Q005412039";
    if (rt_form(rt_, "{  0}" + fields + ">", {line.description, line.amount}).key == key::escape) {
      line.record() = old;
      rt_show(rt_, fields + "!", line.description, line.amount);
      return false;
    }
    // The balance is moved after the write, so an edit that fails here is not counted.
    ledger_.repeating.rewrite(line);
    ledger_.repeating.sync();
    edited_amount_ += line.amount - old.amount;
    print(line, " NEW");
    if (report_)
      report_->print(
          Line().tab(22).text(old.description).tab(61).number(amount_mask, old.amount).text(" OLD"));
    return true;
  }

  void print(const GlTransactionRecord& line, const char* action) {
    if (report_)
      report_->print_detail(review_line(rt_, line).tab(61).number(amount_mask, line.amount).text(action));
  }

  const Ledger& ledger_;
  Runtime& rt_;
  DeletionMarks marks_;
  double edited_amount_ = 0;
  std::optional<Report> report_;
};

}  // namespace

Key GLEDIT(const Ledger& ledger) {
  if (ledger.options.allow_changes == 'N') abandon_item(ledger.rt, coded(13));
  const ReportChoice report = rt_rptask(ledger.rt, "[M0201L]", ledger.report_printers[0]);
  if (report.cancelled) return ledger.rt.common.last_key;
  // Without a destination the session runs the same way and prints nothing.
  RepeatingEdit edit(ledger, report.destination);
  return with_report_end([&] { return edit.run(); }, [&] { edit.finish_report(); });
}

}  // namespace qta::gl
