#include "apps/po/purge.h"

#include "apps/po/order_rules.h"

namespace qta::po {
namespace {

// The header goes last: an order that a stop cuts in half is found again by the next purge.
void delete_order(const OrderFiles& orders, const Row<PoHeaderRecord>& order) {
  auto lines = orders.lines.scan(PoLineRecord::by_order, order.po_number);
  for (Row<PoLineRecord>& line : lines) {
    line.kind = lines.key().text.back();  // REKEYLINE moves the keys without touching the record
    orders.lines.remove(line);
  }
  orders.headers.remove(order);
}

}  // namespace

bool purge_orders(const OrderFiles& orders, const Judge& judge) {
  for (const Row<PoHeaderRecord>& order : orders.headers.scan()) {
    const Verdict verdict = can_be_purged(order) ? judge(order) : Verdict::keep;
    if (verdict == Verdict::abort) return false;
    if (verdict == Verdict::purge) delete_order(orders, order);
  }
  return true;
}

}  // namespace qta::po
