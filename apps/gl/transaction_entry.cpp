/*
 * Runs an entry session in which the user picks one batch after another from a menu and enters its
 * lines. Ordinary sources go straight to line entry; special ones first need a control report, the
 * controller's password and, for two of them, a year and period. The entry session is shared by
 * the menu, the line entry and the closing of the report, so totals and report carry over from
 * batch to batch. Leaving by the menu is refused while a forced balance is not met.
 */
#include <cmath>

#include "apps/common/password.h"
#include "apps/gl/account_input.h"
#include "apps/gl/functions.h"
#include "apps/gl/line_entry.h"
#include "apps/gl/report_parts.h"
#include "runtime/dates.h"
#include "runtime/list_menu.h"

namespace qta::gl {
namespace {

// The list order is the menu order, since a choice comes back as a position counted from 1.
std::vector<Batch> possible_batches(const GlOptionsRecord& options) {
  const PriorPeriod now{options.period_no(), false, options.period_no(), options.period_count()};
  std::vector<Batch> batches;
  // The title's place follows from the code, so '9' reads entry 8; code 8 gets no batch.
  for (char code : std::string_view("12345679"))
    batches.push_back({code, options.control_titles.at(code - '1').str(), now});
  batches.push_back({source::prior_amounts, "PRIOR PERIOD AMTS.", now});
  batches.push_back({source::beginning_balance, "BEGINNING BALANCES", now});
  batches.push_back({source::non_current, "NON-CURRENT ENTRY ", now});
  return batches;
}

// Chooses one batch after another.
class TransactionEntry {
 public:
  TransactionEntry(const Ledger& ledger, EntrySession& session)
      : ledger_(ledger), rt_(ledger.rt), session_(session), lines_(ledger, session) {}

  Key run() {
    const std::vector<Batch> batches = possible_batches(ledger_.options);
    // A refused password ends the session here, without asking may_end().
    while (!locked_out_) {
      const int choice = choose_source(batches);
      if (Input{choice}.leaves() && may_end()) return choice;
      if (choice > std::ssize(batches)) continue;
      // Works on a copy, so a year and period chosen for this batch do not show up when it is
      // picked again.
      Batch batch = batches.at(choice - 1);
      if (!is_special_source(batch.source_code) || prepare_special(batch)) lines_.enter(batch);
    }
    return key::escape;
  }

 private:
  int choose_source(const std::vector<Batch>& batches) {
    rt_show(rt_, "[CM0109L]TODAY:[R]PERIOD ENDING:[R]ENTRY SESSION:<>");
    rt_show(rt_, "[H]<a011608a021608n031604!", shown_date(rt_, rt_.common.work_date),
            shown_date(rt_, ledger_.period_end_date()), session_.number());
    MenuItems items;
    for (const Batch& batch : batches) {
      items.push_back(std::string(" ") + batch.source_code + ". " + plain(batch.source_name) + " <034>");
    }
    rt_fkeys(rt_, "0 F10 - Menu");
    return choose_from(rt_, "{  0*0}01Y01021052617540111123456790BN<< SELECT SOURCE CODE >", items);
  }

  bool may_end() {
    const bool out_of_balance = std::fabs(session_.system_balance()) > half_cent;
    // A session without lines may be left even when the ledger was out of balance before.
    if (session_.totals().lines == 0 || ledger_.options.balance_default != 'Y' || !out_of_balance)
      return true;
    rt_message(rt_, coded(25));
    return false;
  }

  bool prepare_special(Batch& batch) {
    // The report stays with the session, so once started it is not asked for again; declining it
    // turns down this batch but not the session.
    if (!session_.has_report() && !start_report()) return false;
    if (batch.source_code == source::adjustment &&
        !READACCOUNT(ledger_.master, ledger_.options.retained_earnings_account())) {
      rt_message(rt_, coded(23));
      return false;
    }
    const PasswordPrompt prompt{"", "[M1601KL]ENTER PASSWORD:[H]<I001708042>", coded(3), coded(4)};
    const Password password = ask_controller_password(rt_, prompt, ledger_.options.controller_password);
    // Any outcome but accepted drops the batch, and a refusal also ends the loop in run().
    locked_out_ = password == Password::refused;
    if (password != Password::accepted) return false;
    return (batch.source_code != source::adjustment && batch.source_code != source::prior_amounts) ||
           choose_period(batch);
  }

  bool start_report() {
    if (!ask(rt_, coded(28), prompt_yesno, false).yes()) return false;
    const std::optional<ReportDestination> destination =
        rt_rptdest(rt_, "[M0501L]", ledger_.report_printers[0]);
    if (destination) session_.start_report(*destination);
    return destination.has_value();
  }

  bool choose_period(Batch& batch) {
    const bool adjusts = batch.source_code == source::adjustment;
    const MenuItems years = adjusts ? MenuItems{" L - This Fiscal Year <081>", " P - Last Fiscal Year <081>"}
                                    : MenuItems{" L - Last Year <081>", " P - Previous Year <081>"};
    for (;;) {
      rt_show(rt_, "[M0501K]<>");
      const int choice = choose_from(rt_, "01Y01021122715530102LP<< SELECT YEAR TO ADJUST >", years);
      if (choice == list_result::escape) return false;
      // Set for the earlier of the two years offered: last fiscal year for an adjustment, but the
      // one before last year for prior amounts.
      batch.when.earlier_year = choice == 2;
      if (adjusts && batch.when.earlier_year && ledger_.options.last_year_kept == 'N') {
        rt_message(rt_, coded(22));
      } else if (ask_period(batch)) {
        return true;
      }
    }
  }

  bool ask_period(Batch& batch) {
    for (;;) {
      // Cleared so that a rejected period is not offered again.
      batch.when.period = 0;
      if (!rt_inputint(rt_, "[M1801KL]PERIOD TO BE ADJUSTED:[H]<N002602082>", batch.when.period).accepted())
        return false;
      const std::optional<std::string> objection = objection_to_period(batch.source_code, batch.when);
      if (!objection) return true;
      rt_message(rt_, *objection);
    }
  }

  const Ledger& ledger_;
  Runtime& rt_;
  EntrySession& session_;
  LineEntry lines_;
  bool locked_out_ = false;
};

}  // namespace

Key GLENTRY(const Ledger& ledger) {
  const LedgerSession ledger_session(ledger.master, ledger.transactions);
  const std::optional<BatchTotals> expected = BATCHTOTALS(ledger, ledger_session.control().system_balance);
  if (!expected) return ledger.rt.common.last_key;

  EntrySession session(ledger, ledger_session, *expected);
  // The menu object is gone by the time the report is finished, so the report has to live in the
  // session.
  return with_report_end([&] { return TransactionEntry(ledger, session).run(); },
                         [&] { session.finish_report(); });
}

}  // namespace qta::gl
