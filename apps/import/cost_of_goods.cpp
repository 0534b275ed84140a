/*
 * Works out which part of a transfer file's cost of goods sold still has to reach the general
 * ledger and posts it as a debit and an equal credit. settle_cost_of_goods subtracts what an
 * earlier run has recorded, asks the user, and looks up both accounts before anything is written.
 * A Side carries each account through to the report, with its ledger record or the reason there is
 * none. The posting goes through the TransferRun, so that a later run finds the amount recorded.
 */
#include "apps/import/cost_of_goods.h"

#include "apps/common/gl_posting.h"
#include "apps/common/ledger_session.h"
#include "apps/import/import_frame.h"
#include "apps/import/outside_values.h"
#include "runtime/dates.h"
#include "runtime/messages.h"
#include "support/rounding.h"

namespace qta::imports {
namespace {

const std::string not_posted = "*** NOT POSTED TO GENERAL LEDGER ***";
// The total is an item of the run like any record, under the header's number.
constexpr RecordPosition total_item = 1;

// An empty record means that the account cannot be posted to; side_for then leaves the reason in
// status.
struct Side : CostEntry {
  std::optional<GlAccount> record;
};

Side side_for(const CostLedger& ledger, const Text<6>& account) {
  Side side{{right_aligned(trimmed(zeros_as_blanks(account)), account.size())}};
  // The close sets the current earnings to the period's income and folds none of its own activity.
  if (side.account != ledger.current_earnings)
    side.record = ledger.master.find(GlMasterRecord::posting_key(side.account));
  // The current earnings account was not looked up, so when it exists it gets the first of these
  // two texts.
  if (!side.record) {
    side.status = ledger.master.find_prefix(side.account) ? "Not posted, not a valid posting account!"
                                                          : "Not posted, account does not exist!";
  }
  return side;
}

GlTransactionRecord line_for(const CostLedger& ledger, const Side& side, double amount) {
  const Runtime& rt = ledger.master.runtime();
  GlTransactionRecord line;
  line.account_key = side.account;
  line.description = "Cost of Goods from P.O.S.";
  line.source_code = rt.common.hand_over.addon_flag;
  line.entry_date = work_day(rt);
  line.amount = amount;
  line.posting_period = line.entry_period = ledger.current_period;
  return line;
}

void post_both_sides(const CostLedger& ledger, const Side& debit, const Side& credit, double amount) {
  // When both sides name one account the list holds a single copy, so front and back are the same
  // record and it takes both amounts. With two copies, each would carry only its own side into the
  // session.
  std::vector<GlAccount> accounts{debit.record.value()};
  if (credit.account != debit.account) accounts.push_back(credit.record.value());
  post_current(accounts.front(), amount);
  post_current(accounts.back(), -amount);
  LedgerSession(ledger.master, ledger.transactions)
      .post({{ledger.transactions, line_for(ledger, debit, amount)},
             {ledger.transactions, line_for(ledger, credit, -amount)}},
            accounts);
}

std::string status_of(Outcome outcome) {
  if (outcome == Outcome::transferred) return "Successfully posted.";
  return "Not posted, error posting to account.";
}

// Nothing when the user declines, or when there are no accounts to post to.
std::optional<PosAccountRecord> accounts_to_post_to(const CostLedger& ledger, double amount) {
  const std::string text = "Preparing to post the cost of goods sold amount of " + decimal_text(amount, 2) +
                           " to General Ledger for fiscal period " + trimmed(ledger.current_period) + ".";
  const char* prompt = "03]Do want to post this amount? (Y/N): <Y000001003>";
  if (!ask(ledger.master.runtime(), text, prompt, true).yes() || !ledger.accounts) return std::nullopt;
  return first_record(*ledger.accounts);
}

}  // namespace

void settle_cost_of_goods(double total, const std::optional<CostLedger>& ledger, TransferRun& run,
                          InventoryReport& report) {
  total = round_to_cents(total);
  const TransferRun::Item item = run.item(total_item, "cost of goods sold");
  const std::optional<Outcome> earlier = run.earlier_outcome(item);
  if (earlier) report.print_cost_of_goods(item.amount(), "Posted to General Ledger by an earlier run.");

  // With 150.00 in total and 100.00 posted earlier, 50.00 is offered. Rounding clears the residue
  // of the subtraction, so that the comparison with zero can be exact.
  const double amount = round_to_cents(total - item.amount());
  if (amount == 0) return;
  if (!ledger) return report.print_cost_of_goods(amount, "");
  if (run.unfinished()) return report.print_cost_of_goods(amount, "Left for the run that finishes the file.");
  const auto accounts = accounts_to_post_to(*ledger, amount);
  if (!accounts) return report.print_cost_of_goods(amount, not_posted);

  Side debit = side_for(*ledger, accounts->cost_of_goods_account);
  Side credit = side_for(*ledger, accounts->inventory_account);
  if (debit.record && credit.record) {
    // The whole total is recorded with the item, not just the amount posted now, because the next
    // run subtracts it.
    debit.status = credit.status = status_of(run.post(
        item, [&] { post_both_sides(*ledger, debit, credit, amount); }, total));
  } else if (debit.record) {
    // The side that was found is told that the other stopped it; the other keeps the reason from
    // side_for. When neither was found, both keep their own.
    debit.status = "Not posted, CREDIT account is invalid.";
  } else if (credit.record) {
    credit.status = "Not posted, DEBIT account is invalid.";
  }
  report.print_cost_entries(amount, debit, credit);
}

}  // namespace qta::imports
