/*
 * Collects a batch's report destination, transaction count and hash total before entry begins. The
 * destination is asked once; the count and hash are then asked in a loop until the user accepts
 * them or leaves. Each prompt backs out to the one before it.
 */
#include "apps/gl/batch_totals.h"

#include "runtime/screens.h"

namespace qta::gl {
namespace {

// False when the user goes back to the number of transactions.
bool ask_hash_and_accept(Runtime& rt, double& hash) {
  for (;;) {
    // The hash is cleared on each round, so backing out of the accept question means typing it
    // again.
    hash = 0;
    if (!rt_inputamount(rt, "[M0901KL]ENTER TRANSACTION ACCOUNT NUMBER HASH TOTAL:[H]<N004609027>", hash)
             .accepted()) {
      return false;
    }
    const Answer accept = rt_inputyn(rt, "[M1301KL]ACCEPT (Y/N):[H]<Y001501028>", true);
    // Answering N returns false, which leads back to the transaction count.
    if (accept.accepted()) return accept.value;
  }
}

}  // namespace

std::optional<BatchTotals> BATCHTOTALS(const Ledger& ledger, double system_balance) {
  Runtime& rt = ledger.rt;
  rt_show(rt, "[M0201K]<>");
  const ReportChoice report = rt_rptask(rt, "[M0201L]", ledger.report_printers[0]);
  if (report.cancelled) return std::nullopt;

  rt_show(rt, "[M0201K][M0130L]FORCE BALANCE:[M0151]SYSTEM BALANCE:[H]<A004501Q006612!",
          ledger.options.balance_default, system_balance);
  rt_fkeys(rt, "0 F10-Menu");
  for (;;) {
    // A fresh record each round drops the earlier count and hash but keeps the destination.
    BatchTotals totals{report.destination};
    const Input count =
        rt_inputint(rt, "[M0701KL]ENTER NUMBER OF TRANSACTIONS:[H]<N{  0*0}003104026>", totals.batch_count);
    if (count.leaves()) return std::nullopt;
    if (count.accepted() && ask_hash_and_accept(rt, totals.batch_hash)) return totals;
  }
}

}  // namespace qta::gl
