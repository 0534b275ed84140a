/*
 * Costs a stock movement and applies it to its item in memory. movement_of prepares a transfer
 * record, objection_to refuses what cannot be posted, cost_by_layers costs a movement against
 * dated layers, and update_item adds its quantities and amounts to the item. The cost has to be
 * known before update_item runs, because quantity on hand is derived from fields that update_item
 * changes, and consume needs it as it was before the sale.
 */
#include "apps/import/costing_rules.h"

#include <numeric>

#include "apps/import/outside_values.h"
#include "support/rounding.h"

namespace qta::imports {
namespace {

struct Layer {
  DayNumber date = blank_date;
  double quantity = 0;
  double unit_cost = 0;
  char mark = ' ';
};
using Layers = std::vector<Layer>;

// Quantities are stored in single precision, whose error must not leave a sliver of a sale uncovered.
double exact(double quantity) { return ROUNDNUM(quantity, 4); }

Layers layers_of(const CostRecord& record) {
  Layers layers;
  for (std::size_t place = 0; place < CostRecord::layers; ++place) {
    layers.push_back(
        {record.dates[place], record.quantities[place], record.unit_costs[place], record.merge_marks[place]});
  }
  return layers;
}

void store_layers(CostRecord& record, const Layers& layers) {
  for (std::size_t place = 0; place < CostRecord::layers; ++place) {
    record.dates[place] = layers[place].date;
    record.quantities[place] = static_cast<float>(layers[place].quantity);
    record.unit_costs[place] = layers[place].unit_cost;
    record.merge_marks[place] = layers[place].mark;
  }
}

// Layers that cannot cover what is on hand of the sale are left as they were.
double consume(Layers& stored, double quantity, ItemRecord& item) {
  const double in_layers = std::accumulate(
      stored.begin(), stored.end(), 0.0, [](double sum, const Layer& layer) { return sum + layer.quantity; });
  // With nothing in the layers the first one still supplies a price, and no layer is changed.
  if (in_layers <= 0) return quantity * stored.front().unit_cost;

  // Only the part on hand is taken from the layers; the rest is priced at the last layer touched.
  // Selling 12 with 10 on hand, in layers of 4 at 2.00 and 6 at 3.00, costs 8.00 + 18.00 plus 2 at
  // 3.00, which is 32.00.
  const double covered = std::min(quantity, quantity_on_hand(item));
  // The copy replaces the stored layers only when rest reaches zero, so a shortfall leaves no
  // half-emptied layers behind.
  Layers layers = stored;
  double rest = covered;
  double cost = 0;
  for (Layer& layer : layers) {
    const double taken = std::min(exact(layer.quantity), rest);
    cost += taken * layer.unit_cost;
    layer.quantity = exact(layer.quantity - taken);
    item.unit_cost = layer.unit_cost;
    rest = exact(rest - taken);
    if (rest <= 0) {
      stored = layers;
      return cost + (quantity - covered) * item.unit_cost;
    }
  }
  return cost;
}

// Averages by quantity: 10 at 2.00 joined by 30 at 4.00 becomes 40 at 3.50. The kept layer retains
// its own date. Quantities that add up to zero give no divisor, so the unit cost then stays.
void merge(Layer& kept, const Layer& pushed_out) {
  if (pushed_out.date == blank_date || kept.unit_cost + pushed_out.unit_cost == 0) return;
  const double quantity = kept.quantity + pushed_out.quantity;
  if (quantity != 0)
    kept.unit_cost = (kept.quantity * kept.unit_cost + pushed_out.quantity * pushed_out.unit_cost) / quantity;
  kept.quantity = quantity;
  kept.mark = 'Y';
}

// LIFO ends newest first with the empty layers last; FIFO oldest first with the empty layers where they are.
// The inventory module orders layers of one date by these same exchanges.
void order(Layers& layers, char method) {
  // The inner loop begins at the first layer each time; beginning it after the current layer would
  // reverse the result. Under LIFO, dates 1, 3, 2 become 3, 1, 2 and then 3, 2, 1.
  for (Layer& one : layers) {
    for (Layer& other : layers) {
      const int later_by = chronological(one.date) - chronological(other.date);
      const bool exchange =
          method == costing::last_in_first_out ? later_by > 0 : later_by < 0 && one.date != blank_date;
      if (exchange) std::swap(one, other);
    }
  }
}

void add_layer(Layers& layers, const Movement& movement, char method) {
  // The new layer goes in front and the last one is folded into its neighbour, which keeps the
  // number of layers at what store_layers writes.
  layers.insert(layers.begin(), {day_number(movement.date), movement.quantity, movement.unit_cost, 'N'});
  const Layer pushed_out = layers.back();
  layers.pop_back();
  merge(layers.back(), pushed_out);
  order(layers, method);
}

// An item with 10 on hand at 2.00 that gets 5 more costing 20.00 in all ends at 40.00 / 15, about
// 2.67.
void average_in(ItemRecord& item, double on_hand, double quantity, double cost) {
  if (item.costing_method == costing::average && item.is_stock() && on_hand + quantity != 0)
    item.unit_cost = (item.unit_cost * on_hand + cost) / (on_hand + quantity);
}

}  // namespace

Movement movement_of(const InvTransferRecord& record, const ItemRecord& item) {
  Movement movement{record};
  movement.quantity = std::abs(record.quantity);
  movement.unit_cost = item.unit_cost;
  return movement;
}

double quantity_on_hand(const ItemRecord& item) {
  const double beginning = item.beginning_quantity;
  return round_to_cents(beginning - item.quantity_sold - item.quantity_in_assembly + item.quantity_received +
                        item.quantity_returned + item.quantity_adjusted);
}

std::string objection_to(const Movement& movement, const ItemRecord& item) {
  // The first objection found is the one reported. Selling exactly what is on hand passes: 5 of 5
  // goes through, 6 of 5 does not.
  const bool limited = movement.is_sale() && item.is_stock() && item.negative_stock == 'N';
  if (limited && movement.quantity > quantity_on_hand(item))
    return "Not enough units on-hand for this transaction.";
  if (item.saleable == 'N' && (movement.is_sale() || movement.is_return()))
    return "Non-saleable item -- not transferred.";
  if (!is_real_amount(movement.quantity) || movement.quantity <= 0)
    return "Invalid quantity -- not transferred.";
  if (!is_real_amount(movement.unit_price * movement.quantity)) return "Invalid price -- not transferred.";
  return is_real_date(movement.date) ? "" : invalid_date_status;
}

double cost_by_layers(const Movement& movement, ItemRecord& item, CostRecord& record) {
  Layers layers = layers_of(record);
  // This cost stands for movements that use no layers, and for a sale with nothing on hand.
  double cost = movement.cost_at_unit_cost();
  const double on_hand = quantity_on_hand(item);
  if (movement.is_sale() && on_hand > 0 && is_significant(on_hand))
    cost = consume(layers, movement.quantity, item);
  if (movement.is_return()) add_layer(layers, movement, item.costing_method);
  store_layers(record, layers);

  // The item takes the price of the first layer that still holds units, in place of the one
  // consume left. A zero price is not copied.
  const auto next =
      std::find_if(layers.begin(), layers.end(), [](const Layer& layer) { return layer.quantity > 0; });
  if (next != layers.end() && next->unit_cost != 0) item.unit_cost = next->unit_cost;
  return cost;
}

void update_item(ItemRecord& item, const Movement& movement, double cost) {
  const Text<3>& code = movement.transaction_code;
  // Taken before the quantities change, since average_in would otherwise count the movement twice.
  const double on_hand = quantity_on_hand(item);
  const auto quantity = static_cast<float>(movement.quantity);
  const double sales = movement.unit_price * movement.quantity;
  if (movement.is_sale()) {
    item.quantity_sold += quantity;
    item.sales_amount += sales;
    item.cost_of_sales += cost;
    item.inventory_value -= cost;
  } else if (movement.is_return()) {
    item.quantity_returned += quantity;
    item.sales_amount -= sales;
    item.cost_of_sales -= cost;
    item.inventory_value += cost;
    item.last_return_cost = movement.unit_cost;
    average_in(item, on_hand, movement.quantity, cost);
  } else if (code == movement_code::receipt) {
    item.quantity_received += quantity;
    item.inventory_value += cost;
    average_in(item, on_hand, movement.quantity, cost);
  } else if (code == "ADJ" || code == "ASM" || code == "DIS") {
    item.quantity_adjusted += quantity;
    item.inventory_value += cost;
  } else if (code == "ACM" || code == "DCM") {
    // This quantity counts against what is on hand, and no amounts change. A code that none of the
    // branches names leaves the item as it is.
    item.quantity_in_assembly += quantity;
  }
}

}  // namespace qta::imports
