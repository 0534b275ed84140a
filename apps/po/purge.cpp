#include "apps/po/purge.h"

#include "apps/common/file_change.h"
#include "apps/po/order_rules.h"

namespace qta::po {
namespace {

// An order and its lines go as one change: a stop leaves the whole order or none of it, and no key that
// leads to a record that has gone.
void delete_order(const OrderFiles& orders, const Row<PoHeaderRecord>& order) {
  FileChange change(orders.headers.runtime());
  auto lines = orders.lines.scan(PoLineRecord::by_order, order.po_number);
  for (Row<PoLineRecord>& line : lines) {
    line.kind = lines.key().text.back();  // REKEYLINE moves the keys without touching the record
    orders.lines.remove(line);
  }
  orders.headers.remove(order);
  change.commit();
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
