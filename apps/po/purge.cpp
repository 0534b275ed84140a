#include "apps/po/purge.h"

#include <vector>

#include "apps/common/file_change.h"
#include "apps/po/order_rules.h"

namespace qta::po {
namespace {

// Within the change that the caller holds.
void delete_order(const OrderFiles& orders, const Row<PoHeaderRecord>& order) {
  auto lines = orders.lines.scan(PoLineRecord::by_order, order.po_number);
  for (Row<PoLineRecord>& line : lines) {
    line.kind = lines.key().text.back();  // REKEYLINE moves the keys without touching the record
    orders.lines.remove(line);
  }
  orders.headers.remove(order);
}

// The orders and their lines go as one change: a stop leaves each order whole or gone, and no key that leads
// to a record that has gone.
void delete_orders(const OrderFiles& orders, std::vector<Row<PoHeaderRecord>>& condemned) {
  if (condemned.empty()) return;
  FileChange change(orders.headers.runtime());
  for (const Row<PoHeaderRecord>& order : condemned) delete_order(orders, order);
  change.commit();
  condemned.clear();
}

}  // namespace

bool purge_orders(const OrderFiles& orders, const Judge& judge, std::size_t orders_per_change) {
  std::vector<Row<PoHeaderRecord>> condemned;
  for (const Row<PoHeaderRecord>& order : orders.headers.scan()) {
    const Verdict verdict = can_be_purged(order) ? judge(order) : Verdict::keep;
    if (verdict == Verdict::abort) {
      delete_orders(orders, condemned);
      return false;
    }
    if (verdict != Verdict::purge) continue;
    condemned.push_back(order);
    if (condemned.size() >= orders_per_change) delete_orders(orders, condemned);
  }
  delete_orders(orders, condemned);
  return true;
}

}  // namespace qta::po
