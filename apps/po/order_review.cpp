/*
 * Shows one order in full, with its vendor, and turns the user's answer into a verdict for the
 * purge. The verdict is only returned; the deletion is left to the caller, so nothing is written
 * here. The question is repeated until it gets a Yes, a No or F8.
 */
#include "apps/po/order_review.h"

#include "apps/po/line_list.h"
#include "records/ap_records.h"
#include "runtime/screens.h"

namespace qta::po {
namespace {

const std::string labels =
    "[M0201KL]PURCHASE ORDER #.....:[M0043]AMOUNT ORDERED.......:"
    "[M0301]VENDOR ID............:[M0043]AMOUNT RECEIVED......:"
    "[M0401]PURCHASE ORDER DATE..:[M0043]AMOUNT BACK-ORDERED..:"
    "[M0501]" +
    std::string(80, '\xC4') +
    "[M0601L]VENDOR:[M0043]SHIP TO:"
    "[M0703]NAME........:"
    "[M0803]ADDRESS.....:"
    "[M1103]POSTAL CODE.:"
    "[M1301]CONFIRM TO...........:"
    "[M1401]PURCHASER............:"
    "[M1501]PURCHASER'S PHONE #..:"
    "[M1601]F.O.B................:"
    "[M1701]SHIP VIA.............:"
    "[M1801]CERT COMP REQUIRED...:"
    "[M1545]STATUS........:"
    "[M1745]TERMS.........:"
    "[M1845]RECEIVE BY....:"
    "[M1901]" +
    std::string(78, '\xC4') + "<>";

// Blank when the vendor is gone.
VendorRecord vendor_of(const Purchasing& module, const PoHeaderRecord& order) {
  // value() throws when the module has no vendor table, as is the case during the installation, so
  // a review needs a module that was opened with its vendors.
  const auto vendor = module.vendors.value().find(order.vendor_id);
  return vendor ? vendor->record() : VendorRecord{};
}

void show_order(Runtime& rt, const PoHeaderRecord& order, const VendorRecord& vendor) {
  rt_show(rt, labels);
  rt_show(rt, "[H]<A022406Q026614A032406Q036614B042408Q046614!", order.po_number, order.amount_ordered,
          order.vendor_id, order.amount_received, order.po_date, order.amount_back_ordered);
  rt_show(rt, "[H]<A071725A081725A091725A101725A111710!", vendor.name, vendor.address[0], vendor.address[1],
          vendor.address[2], vendor.postal_code);
  rt_show(rt, "[H]<A074525A084525A094525A104525A114510!", order.ship_to_name, order.ship_to_address[0],
          order.ship_to_address[1], order.ship_to_address[2], order.ship_to_postal_code);
  rt_show(rt, "[H]<A132430A142430A152420A162415A172415A182401!", order.confirm_to, order.purchaser,
          order.purchaser_phone, order.fob, order.ship_via, order.cert_compliance);
  rt_show(rt, "[H]<A156109A176115B186108!",
          Text<9>(order.status == po_status::cancelled ? "CANCELLED" : "CLOSED"), order.terms,
          order.receive_by);
}

Verdict ask_verdict(const Purchasing& module, const PoHeaderRecord& order) {
  for (;;) {
    const Answer answer =
        rt_inputyn(module.rt, "[M2002KL]Purge this Purchase Order? (Y/N): <Y{2 8}000001124>", false);
    if (answer.accepted()) return answer.value ? Verdict::purge : Verdict::keep;
    // F8 ends the whole purge and not just this order. The reviewed purge deletes one order per
    // change, so orders already answered with Yes are gone by now and stay gone.
    if (answer.key == key::f8) return Verdict::abort;
    if (answer.key == key::f2) {
      // The loop then asks again about the same order.
      LISTLINES(module.orders.lines, order.po_number);
    } else {
      ring_bell(module.rt);
    }
  }
}

}  // namespace

Verdict review_order(const Purchasing& module, const PoHeaderRecord& order) {
  show_order(module.rt, order, vendor_of(module, order));
  rt_fkeys(module.rt, "2 F2-List Items |8F8-Abort Purge");
  const Verdict verdict = ask_verdict(module, order);
  // Puts the general key labels back, since F2 and F8 mean something else outside this question.
  rt_fkeys(module.rt, "2 F2 - Lookup|8 F8 - Undo");
  return verdict;
}

}  // namespace qta::po
