#pragma once

#include <functional>

#include "apps/po/order_files.h"

namespace qta::po {

enum class Verdict { purge, keep, abort };
using Judge = std::function<Verdict(const PoHeaderRecord&)>;

// Puts every order that can be purged before the judge, and deletes those it condemns with their lines.
// False when the judge aborted; what was condemned until then is deleted.
//
// The condemned orders are deleted together, up to `orders_per_change` in one change: each order is whole or
// gone at any stopping point, and a stop may keep up to that many orders that were condemned last. The judge
// is never asked within a change, so it may wait for a key.
[[nodiscard]] bool purge_orders(const OrderFiles& orders, const Judge& judge,
                                std::size_t orders_per_change = 1);

// For a purge without review. A change's own work (its record, the sync, and the locks, latches, reads and
// writes of each node that it touches) is then shared by many orders, while a change of this many orders
// holds some megabytes and lasts well under a second.
inline constexpr std::size_t orders_per_change_unreviewed = 2000;

}  // namespace qta::po
