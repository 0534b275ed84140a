#pragma once

#include <string>

#include "records/inventory_records.h"
#include "records/transfer_files.h"
#include "support/day_number.h"

// What a stock movement costs and does to its item. These rules touch no file.

namespace qta::imports {

namespace movement_code {
inline constexpr std::string_view sale = "SAL";
inline constexpr std::string_view customer_return = "RET";
inline constexpr std::string_view receipt = "REC";
}  // namespace movement_code

// A transfer record whose quantity is not negative and whose unit cost is that of its item.
struct Movement : InvTransferRecord {
  bool is_sale() const { return transaction_code == movement_code::sale; }
  bool is_return() const { return transaction_code == movement_code::customer_return; }
  double cost_at_unit_cost() const { return quantity * unit_cost; }
  // The part of a cost that counts as cost of goods sold.
  double goods_sold(double cost) const { return is_sale() ? cost : is_return() ? -cost : 0; }
};

inline const std::string invalid_date_status = "Invalid date -- not transferred.";

Movement movement_of(const InvTransferRecord& record, const ItemRecord& item);
double quantity_on_hand(const ItemRecord& item);

// The report's words for a movement that cannot be posted to the item; empty when it can.
std::string objection_to(const Movement& movement, const ItemRecord& item);

// The cost of a LIFO or FIFO item's movement. A sale uses layers up and a return adds one; the item's unit
// cost follows them.
double cost_by_layers(const Movement& movement, ItemRecord& item, CostRecord& record);

void update_item(ItemRecord& item, const Movement& movement, double cost);

}  // namespace qta::imports
