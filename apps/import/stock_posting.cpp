/*
 * Works out what an inventory movement does to the stock files, without writing anything yet. plan
 * checks the movement, has it costed by the item's method and returns either an objection or a
 * cost with a function that makes the writes later, inside the caller's FileChange. Rows are read
 * while planning, so a plan should be written before the next movement of the same item is
 * planned. Serial items also need details from the serial transfer file, which the constructor
 * indexes once.
 */
#include "apps/import/stock_posting.h"

#include "apps/import/outside_values.h"

namespace qta::imports {
namespace {

const std::string no_serial_number = "Not transferred -- serial number not given.";

// Used for both the transfer records and the movements, so that the two sides of the lookup blank
// their fields in the same way.
template <class Record>
std::string unit_key(const Record& record) {
  return zeros_as_blanks(record.item_id).str() + zeros_as_blanks(record.serial_number).str();
}

// The key holds only the serial number, which different items may share, so the matches are
// scanned for the one with the right item ID.
template <class Record>
std::optional<Row<Record>> find_unit(const Table<Record>& file, const Movement& movement) {
  for (const Row<Record>& unit : file.scan(serial_key_number, movement.serial_number)) {
    if (unit.item_id == movement.item_id) return unit;
  }
  return std::nullopt;
}

// Expects dates that have passed is_date_or_blank. The cost comes from the caller, who takes it
// from the unit in stock and not from the movement.
SerialTrackingRecord tracking_record(const Movement& movement, const ItemRecord& item,
                                     const InvSerialTransferRecord& information, double cost) {
  SerialTrackingRecord sold{.item_id = item.item_id,
                            .description = item.description,
                            .serial_number = movement.serial_number,
                            .first_text = zeros_as_blanks(information.first_text),
                            .second_text = zeros_as_blanks(information.second_text),
                            .unit_price = movement.unit_price,
                            .third_text = zeros_as_blanks(information.third_text)};
  sold.first_date = day_number(information.first_date);
  sold.second_date = day_number(information.second_date);
  sold.unit_cost = cost;
  return sold;
}

bool is_date_or_blank(const Text<8>& date) {
  return zeros_as_blanks(date).blank() || check_date(zeros_as_blanks(date)) == 0;
}

}  // namespace

// Keeps a reference to the files, which must outlive this object. Without a serial transfer file
// the loop does not run and the index stays empty.
StockPosting::StockPosting(const StockFiles& files, const InventoryOptionsRecord& options)
    : files_(files),
      generation_(options.head.file_generation),
      tracks_serial_items_(options.serial_tracking == 'Y') {
  for (RecordPosition number = first_data_record; files.serial_transfer; ++number) {
    const auto record = files.serial_transfer->rt_readnum<InvSerialTransferRecord>(number);
    // The first record that cannot be read ends the index.
    if (!record) break;
    // When a unit appears twice, the first record is kept.
    serial_records_.try_emplace(unit_key(*record), number);
  }
}

// The item is a copy, so an objection leaves the caller's row untouched.
StockPlan StockPosting::plan(const Movement& movement, Row<ItemRecord> item) {
  if (std::string objection = objection_to(movement, item); !objection.empty()) return {objection};
  StockPlan plan = plan_costing(movement, item);
  if (!plan.objection.empty()) return plan;
  // Follows the costing, because it needs the cost and because a serial sale is checked against
  // the quantity on hand before this movement.
  update_item(item, movement, plan.cost);

  InventoryTransactionRecord transaction{.item_id = item.item_id,
                                         .generation = Text<2>(generation_),
                                         .code = movement.transaction_code,
                                         .unit_price = movement.unit_price,
                                         .unit_cost = movement.unit_cost};
  transaction.date = day_number(movement.date);
  transaction.quantity = static_cast<float>(movement.quantity);
  // Everything is captured by value except this object, which must still exist when the writes are
  // made.
  plan.writes = [this, costing_writes = plan.writes, item, transaction](FileChange& change) {
    change.add(files_.transactions, transaction);
    if (costing_writes) costing_writes(change);
    change.rewrite(files_.items, item);
  };
  return plan;
}

// Serial items accept only sales and returns. Other items are costed by their layers, or at the
// movement's unit cost if the method has no layers or no cost record is found.
StockPlan StockPosting::plan_costing(const Movement& movement, ItemRecord& item) {
  if (item.costing_method == costing::serial) {
    if (movement.is_sale()) return plan_serial_sale(movement, item);
    if (movement.is_return()) return plan_serial_return(movement);
    return {"Not transferred -- invalid transactions code."};
  }
  std::optional<Row<CostRecord>> layers =
      item.has_cost_layers() ? files_.costs.find(item.cost_key()) : std::nullopt;
  if (!layers) return {.cost = movement.cost_at_unit_cost()};
  const double cost = cost_by_layers(movement, item, *layers);
  // The row is captured after cost_by_layers has run, so what gets written is the layers as that
  // call left them.
  return {.cost = cost,
          .writes = [this, row = *layers](FileChange& change) { change.rewrite(files_.costs, row); }};
}

// All checks come before the plan is built, so a refused sale has no writes. The unit leaves the
// serial file whether or not sold units are tracked.
StockPlan StockPosting::plan_serial_sale(const Movement& movement, const ItemRecord& item) {
  if (quantity_on_hand(item) <= 0) return {"Not transferred -- no units on-hand."};
  if (movement.serial_number.blank()) return {no_serial_number};
  const auto unit = find_unit(files_.serial_items, movement);
  if (!unit) return {"Not transferred -- serial number does not exist."};
  const auto information = serial_information(movement);
  if (!information) return {"Not transferred -- serial information not given."};
  if (!is_date_or_blank(information->first_date) || !is_date_or_blank(information->second_date))
    return {invalid_date_status};

  const SerialTrackingRecord sold = tracking_record(movement, item, *information, unit->unit_cost);
  return {.cost = unit->unit_cost, .writes = [this, sold, row = *unit](FileChange& change) {
            if (tracks_serial_items_) change.add(files_.tracking, sold);
            change.remove(files_.serial_items, row);
          }};
}

StockPlan StockPosting::plan_serial_return(const Movement& movement) const {
  if (movement.serial_number.blank()) return {no_serial_number};
  // Looks at the serial number alone, so a return is refused even if the number in stock belongs
  // to another item.
  if (files_.serial_items.find_key(movement.serial_number, serial_key_number))
    return {"Not transferred -- serial number already exists."};

  const SerialItemRecord unit{movement.item_id, movement.serial_number, movement.unit_cost};
  const auto sold = tracks_serial_items_ ? find_unit(files_.tracking, movement) : std::nullopt;
  return {.cost = movement.unit_cost, .writes = [this, unit, sold](FileChange& change) {
            change.add(files_.serial_items, unit);
            // Takes back the record of the sale. A return without one is still accepted.
            if (sold) change.remove(files_.tracking, *sold);
          }};
}

// Only positions are kept in memory; the record itself is read again here. An entry in the index
// implies that the transfer file is present.
std::optional<InvSerialTransferRecord> StockPosting::serial_information(const Movement& movement) {
  const auto found = serial_records_.find(unit_key(movement));
  if (found == serial_records_.end()) return std::nullopt;
  return files_.serial_transfer->rt_readnum<InvSerialTransferRecord>(found->second);
}

}  // namespace qta::imports
