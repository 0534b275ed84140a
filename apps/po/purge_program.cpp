/*
 * Runs the purge item: it takes the module for this station alone, deletes the closed, cancelled
 * and discarded orders with or without a review, and then has the files optimised. When no order
 * is closed or cancelled, the user is only asked about optimising. An abort or a way out skips the
 * optimisation.
 */
#include "apps/common/module_semaphores.h"
#include "apps/common/program_switch.h"
#include "apps/po/maintenance.h"
#include "apps/po/optimisation.h"
#include "apps/po/order_review.h"
#include "runtime/frame.h"

namespace qta::po {
namespace {

// Nothing when the user leaves.
std::optional<bool> ask_for_review(Runtime& rt) {
  const Window window(rt, "010309091472<>");
  rt_show(rt, "[W01CM0202H]Preparing to purge all closed and cancelled Purchase Orders.<>");
  rt_fkeys(rt, "0 F10 - Menu");
  Answer answer;
  do {
    answer = rt_inputyn(
        rt, "[W01M0302H]Review each Purchase Order before it is deleted? (Y/N): <Y{  0*0}000001122>", true);
  } while (!answer.accepted() && !answer.leaves());
  rt_fkeys(rt, "0 F10 - Done");
  return answer.accepted() ? std::optional(answer.value) : std::nullopt;
}

bool purge_with_review(const Purchasing& module) {
  return purge_orders(module.orders, [&](const PoHeaderRecord& order) {
    // Discarded orders go without a question, so the review sees only closed and cancelled ones.
    return order.status == po_status::discarded ? Verdict::purge : review_order(module, order);
  });
}

bool purge_all(const Purchasing& module) {
  rt_show(module.rt, "[M1505KL]Currently processing Purchase Order #  <>");
  Progress progress(module.rt, "[H]<A154306!");
  return purge_orders(
      module.orders,
      [&](const PoHeaderRecord& order) {
        progress.show(order.po_number);
        return Verdict::purge;
      },
      orders_per_change_unreviewed);
}

// Whether the files are to be optimised.
bool purge(const Purchasing& module) {
  Runtime& rt = module.rt;
  rt_show(rt, "[M0101K]<>");
  if (!module.orders.has_order_with(po_status::closed) &&
      !module.orders.has_order_with(po_status::cancelled)) {
    return ask(rt, coded(69),
               "03KH]Do you want to optimize the Purchase Order data files? (Y/N): <Y000001123>", true)
        .yes();
  }
  const std::optional<bool> review = ask_for_review(rt);
  if (!review) return false;
  return *review ? purge_with_review(module) : purge_all(module);
}

}  // namespace

Key POPURGE(const Purchasing& module) {
  Runtime& rt = module.rt;
  const auto work = [&] {
    if (purge(module)) optimise(rt, module.orders.names);
    rt_closeall(rt);
  };
  const bool alone = MODSEMEXCL(rt, module.work_path(), "PO", AfterRefusal::hold_nothing);
  // The work runs only when the module was obtained. Errors are trapped so that the shared hold is
  // taken again on the next line in every case, and only then is the failure passed on as
  // ItemAbandoned. A refused hold is no failure and returns the last key.
  const bool went_wrong = alone && !trap_errors(rt, work);
  MODSEMSHARE(rt, module.work_path(), "PO");
  if (went_wrong) throw ItemAbandoned{};
  return rt.common.last_key;
}

}  // namespace qta::po
