#pragma once

#include <algorithm>
#include <string_view>

#include "records/po_records.h"

namespace qta::po {

// The kinds of line that make up an order's items, in key order.
inline constexpr std::string_view item_kinds = "IO";

inline bool can_be_purged(const PoHeaderRecord& order) {
  return order.status == po_status::closed || order.status == po_status::cancelled ||
         order.status == po_status::discarded;
}

inline double total_cost(const PoLineRecord& line) { return line.quantity_ordered * line.unit_cost; }

// Nothing is back-ordered until a first delivery has fallen short.
inline double quantity_back_ordered(const PoLineRecord& line) {
  return line.quantity_received > 0 ? std::max(line.quantity_ordered - line.quantity_received, 0.0) : 0;
}

}  // namespace qta::po
