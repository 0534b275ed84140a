/*
 * Runs the screen on which the lines of a batch are typed, checked and posted. enter repeats take,
 * and each step asks for one field and returns the step that follows, or an earlier one when the
 * answer is not accepted. Accepted values gather in line_, which goes to the entry session only
 * when the whole line is accepted. The session keeps the totals, from which the line number, the
 * offered amount and the balances on the screen come.
 */
#include "apps/gl/line_entry.h"

#include <cmath>

#include "apps/gl/account_input.h"
#include "runtime/dates.h"
#include "runtime/messages.h"
#include "support/rounding.h"

namespace qta::gl {
namespace {

constexpr int first_row = 6;
// Rows 6 to 18 hold 13 lines before the screen is cleared.
constexpr int last_row = 18;
constexpr double largest_amount = 99'999'999;

bool wants_new_account(Runtime& rt) {
  const Window window(rt, "080306400878<>");
  return rt_inputyn(rt, "[W08M0101KLB]ACCOUNT NOT FOUND - ADD (Y/N):[H]<Y003301040>", false).yes();
}

// Writes nothing itself: the filled record goes back to posting_account, which adds it through the
// session. Leaving the description gives no account.
std::optional<GlMasterRecord> ADDACCOUNT(const Ledger& ledger, const std::string& account_key) {
  GlMasterRecord account{.account_key = Text<6>(account_key), .account_type = GlMasterRecord::detail};
  account.balance_sheet_flag = ledger.options.is_balance_sheet_account(account_key) ? '1' : ' ';
  const Window window(ledger.rt, "080318202060<>");
  const Input input = rt_inputfield(ledger.rt, "[W08M0101KL]DESCRIPTION:<A001425041>", account.account_title);
  return input.accepted() ? std::optional(account) : std::nullopt;
}

}  // namespace

LineEntry::LineEntry(const Ledger& ledger, EntrySession& session)
    : ledger_(ledger), rt_(ledger.rt), session_(session) {
  // Only the first line is offered the work day; later ones are offered the date typed last.
  line_.entry_date = work_day(rt_);
}

void LineEntry::enter(const Batch& batch) {
  batch_ = batch;
  row_ = first_row;
  rt_fkeys(rt_, "0 F10 - Done");
  rt_show(rt_, std::string("[M0156KL]ENTRY SESSION[M0251]SYSTEM BALANCE[M0301Z]SOURCE CODE[M0353]") +
                   (batch.source_code == source::adjustment ? "ADJST. TOTAL<>" : "TRANS. TOTAL<>"));
  rt_show(rt_, "[M0201L]PERIOD ENDING:[H]<a021608!", shown_date(rt_, ledger_.period_end_date()));
  rt_show(rt_, "[M0502L]LINE.REFERENCE...DATE....DESCRIPTION...............ACCOUNT.......AMOUNT.ACCEPT<>");
  for (Step step = Step::reference; step != Step::batch_ended;) step = take(step);
}

LineEntry::Step LineEntry::take(Step step) {
  switch (step) {
    case Step::reference: return ask_reference();
    case Step::date:
      return rt_form(rt_, at(17) + "ZH]<D001708036>", {line_.entry_date}).accepted() ? Step::description
                                                                                     : Step::reference;
    case Step::description:
      return rt_form(rt_, at(27) + "ZH]<A002725037>", {line_.description}).accepted() ? Step::account
                                                                                      : Step::date;
    case Step::account: return ask_account();
    case Step::amount: return ask_amount();
    case Step::accept: return ask_acceptance();
    // Only next_line comes here, because the loop in enter stops at batch_ended before it calls
    // take.
    default: return go_to_next_row();
  }
}

LineEntry::Step LineEntry::ask_reference() {
  show_balances();
  // The number of the line about to be entered: after 4 lines in the session's totals it shows 5.
  rt_show(rt_, at(1) + "ZH]<n000204!", session_.totals().lines + 1);
  line_.reference = previous_reference_;
  const Input input = rt_inputfield(rt_, at(7) + "KH]<C{0}000708035>", line_.reference);
  // F10 is tested before the general refusal, because it ends the batch. Other exits have no
  // earlier field to go back to and ask for the reference again.
  if (input.key == key::f10) return end_batch();
  if (!input.accepted()) return Step::reference;
  if (line_.reference[0] == '?') return ask_to_continue();
  if (line_.reference[0] == '+') {
    // A plus sign stands for the reference that follows the last posted one, and the result is
    // shown in its place.
    line_.reference = next_reference(previous_reference_);
    rt_show(rt_, at(7) + "H]<C000708!", line_.reference);
  }
  return Step::date;
}

LineEntry::Step LineEntry::ask_account() {
  const std::optional<std::string> account_key = GETACCOUNT(ledger_, at(54) + "KH]<N{2}005406038>");
  if (!account_key) return Step::description;
  rt_show(rt_, at(54) + "H]<a005406!", *account_key);
  // This may also add the account, so one that was not in the file can still lead on to the
  // amount.
  const std::optional<GlAccount> account = posting_account(*account_key);
  if (!account) return Step::account;
  line_.account_key = *account_key;
  rt_show(rt_, move_to(row_ + 1, 47) + "L]TITLE:[H]<A005400!", account->account_title);
  return Step::amount;
}

std::optional<GlAccount> LineEntry::posting_account(const std::string& account_key) {
  const std::optional<GlAccount> account = READACCOUNT(ledger_.master, account_key);
  // The current earnings account is refused by its key, so it is not offered for adding even when
  // the master has no record of it.
  if ((account && !account->takes_postings()) || account_key == ledger_.options.current_earnings_account()) {
    rt_message(rt_, coded(5));
    return std::nullopt;
  }
  if (account) return account;

  rt_message(rt_, coded(2));
  // The department is what follows the fourth character: 25 in 410025. Department 00 needs no
  // record of its own; any other must exist before the user is asked whether to add the account.
  const std::string department = account_key.substr(4);
  if ((department != "00" && !READDEPT(ledger_, department)) || !wants_new_account(rt_)) return std::nullopt;
  const std::optional<GlMasterRecord> added = ADDACCOUNT(ledger_, account_key);
  return added ? std::optional(session_.add_account(*added)) : std::nullopt;
}

// The amount that would balance the batch is offered.
LineEntry::Step LineEntry::ask_amount() {
  const double total = session_.totals().batch_total(batch_.source_code);
  // A batch total of 150.25 offers -150.25. A total beyond 99,999,999 either way offers 0 instead.
  line_.amount = std::fabs(total) > largest_amount ? 0 : round_to_cents(-total);
  return rt_form(rt_, at(62) + "H]<Q006212039>", {line_.amount}).accepted() ? Step::accept : Step::account;
}

LineEntry::Step LineEntry::ask_acceptance() {
  char answer = 'Y';
  if (!rt_inputfield(rt_, at(76) + "H]<C007601028>", answer, "YN?").accepted()) return Step::amount;
  if (answer == '?') return ask_to_continue();
  // Nothing has been stored yet, so a refused line is simply typed again on the same row, with its
  // date and description still offered.
  if (answer == 'N') return Step::reference;
  session_.post(batch_, line_);
  // Set only after the posting, so a line that was given up does not change the reference offered
  // next or the one that a plus sign counts from.
  previous_reference_ = line_.reference;
  return Step::next_line;
}

LineEntry::Step LineEntry::go_to_next_row() {
  if (++row_ <= last_row) return Step::reference;
  show_balances();
  const Input input = wait_at(rt_, "[M2001KHB]SCREEN FULL - PRESS 'ENTER'<I003001>");
  rt_show(rt_, "[M0601KL]<>");
  // Reset before end_batch may run: if that sends the user back to the reference, entry goes on at
  // the top of the cleared screen.
  row_ = first_row;
  return input.accepted() ? Step::reference : end_batch();
}

LineEntry::Step LineEntry::ask_to_continue() {
  show_totals();
  // Only a clear no ends the batch; any other answer, an exit key included, goes on with the
  // entry.
  return rt_inputyn(rt_, "[M2001KL]CONTINUE (Y/N):[H]<Y001701>", true).no() ? Step::batch_ended
                                                                            : Step::reference;
}

LineEntry::Step LineEntry::end_batch() {
  // An adjustment batch is held here while the FNCENTS value of its total is more than 1 away from
  // zero. Batches with other source codes go straight to the totals.
  if (batch_.source_code == source::adjustment &&
      std::fabs(FNCENTS(session_.totals().adjustment_total)) > 1) {
    rt_message(rt_, coded(24));
    return Step::reference;
  }
  show_totals();
  return wait_at(rt_, "[M2001KL]PRESS 'ENTER'[H]<I001801>").accepted() ? Step::batch_ended : Step::reference;
}

void LineEntry::show_balances() {
  rt_show(rt_, "[H]<n017104q026712a031401a031700q036712!", session_.number(), session_.system_balance(),
          batch_.source_code, batch_.source_name, session_.totals().batch_total(batch_.source_code));
}

// They take the last row, which is never that of an accepted line while they are asked for.
void LineEntry::show_totals() {
  rt_show(rt_, "[M1801KL]TRANSACTIONS:[M1822L]ACCOUNT TOTAL:<>");
  rt_show(rt_, "[H]<n181505o003709!", session_.totals().lines, session_.totals().account_hash);
}

std::string LineEntry::at(int column) const { return move_to(row_, column); }

}  // namespace qta::gl
