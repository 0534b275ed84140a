/*
 * Feeds inventory movements to the import and checks stock, serial numbers, ledger and printed
 * report, then tests the costing rules directly on records in memory. An import test uses the
 * sample's transfer file or writes its own, queues the keys, and only then starts the program,
 * through the menus or alone with load. The fixture reads the books before any run, so that a test
 * can compare the ledger with its earlier state. The hand-over block is shared too: a test may
 * change it before load, and load replaces it with the one the program leaves.
 */
#include "apps/import/inventory_import.h"

#include "apps/common/semaphores.h"
#include "apps/import/costing_rules.h"
#include "records/point_of_sale.h"
#include "support/number_picture.h"
#include "tests/apps/import/import_test.h"

namespace qta::test {
namespace {

// The leading fields are filled by position, so their order here must follow the record's. The
// remaining fields keep their defaults unless a test sets them.
InvTransferRecord movement(const char* item, const char* code, double quantity,
                           const char* serial_number = "") {
  InvTransferRecord record{Text<19>(item), Text<25>(serial_number), Text<8>("06/13/94"), Text<3>(code)};
  record.quantity = quantity;
  return record;
}

class InventoryImportTest : public ImportTest {
 protected:
  // Answers the program that the import names to run next.
  std::string load() { return run_alone(imports::run_inventory_import); }

  ItemRecord item(const char* id) const {
    return record_of<ItemRecord>(home, "01INDATA\\IN01MST.D01", padded(id, 19));
  }

  // The record type picks the file: its piece goes between IN01 and 01 in the name, which leads to
  // IN01SERL.D01 for units in stock and IN01TRK.D01 for units sold.
  template <class Record>
  std::vector<std::string> serial_numbers() const {
    std::vector<std::string> numbers;
    for (const Record& unit :
         records_of<Record>(home, std::string("01INDATA\\IN01") + Record::piece + "01", 2))
      numbers.push_back(unit.serial_number.trimmed());
    return numbers;
  }

  // Compares only the number of ledger lines, which is enough to show that no line was added.
  void expect_ledger_untouched() const { EXPECT_EQ(Books(home).lines.size(), before.lines.size()); }

  const Books before{home};
};

TEST_F(InventoryImportTest, PostsTheSampleAndItsCostOfGoodsSold) {
  // Of the 1027.75, the five benches make up 716.50 and the swing 305, which leaves 6.25. The
  // whole amount then moves from 12000 to 50000, so the books stay in balance.
  start_from_menu("IP2").type("{Enter}{Enter}").see("cost of goods sold amount of 1027.75").type("{Enter}");
  finish_at_menu();

  EXPECT_EQ(imports::quantity_on_hand(item("P100BENCH-4FT")), 9);
  EXPECT_EQ(item("P100BENCH-4FT").unit_cost, 148.50);
  EXPECT_EQ(item("P200OIL-1QT").sales_amount, 10);
  EXPECT_THAT(serial_numbers<SerialItemRecord>(), ElementsAre("SW-0413"));
  const auto sold = record_of<SerialTrackingRecord>(home, "01INDATA\\IN01TRK.D01", padded("P100SWING", 19));
  EXPECT_EQ(sold.first_text, "Alder Brook Nurseries");
  EXPECT_EQ(sold.unit_cost, 305);
  const Books after(home);
  EXPECT_THAT(after.faults(), IsEmpty());
  EXPECT_DOUBLE_EQ(after.activity(50000), before.activity(50000) + 1027.75);
  EXPECT_DOUBLE_EQ(after.activity(12000), before.activity(12000) - 1027.75);
  EXPECT_THAT(printed(),
              HasSubstr("  P100BENCH-4FT      Oak bench, 4 ft       SAL             5.00            716.50-"
                        "  Transaction successfully transferred."));
  EXPECT_THAT(printed(),
              ContainsRegex("Serial Number: SW-0412.*12000 +1027.75- +Successfully posted.*transferred: 4"));
  EXPECT_FALSE(home.exists(inventory_transfer));
  EXPECT_FALSE(home.exists("C/QTA/01INDATA/PSINSTX.D01"));
}

TEST_F(InventoryImportTest, RefusesWhatTheStockCannotTake) {
  InvTransferRecord undated = movement("P200OIL-1QT", "REC", 1);
  undated.date = "";
  // Each row breaks one rule. A sale counts by its size whatever its sign, so -49 asks for 49
  // units. SW-9 is not in stock at all, while SW-0413 is, and so gets as far as the check for its
  // serial information.
  const std::pair<InvTransferRecord, const char*> cases[] = {
      {movement("P999", "SAL", 1), "Item does not exist"},
      {movement("P200OIL-1QT", "SAL", -49), "Not enough units"},
      {movement("P300SLAT-OAK", "RET", 1), "Non-saleable"},
      {movement("P200OIL-1QT", "SAL", 0), "Invalid quantity"},
      {movement("P200OIL-1QT", "REC", not_a_number), "Invalid quantity"},
      {undated, "Invalid date"},
      {movement("P100SWING", "SAL", 1), "serial number not given"},
      {movement("P100SWING", "SAL", 1, "SW-9"), "serial number does not exist"},
      {movement("P100SWING", "SAL", 1, "SW-0413"), "serial information not given"},
      {movement("P100SWING", "RET", 1, "SW-0413"), "serial number already exists"},
      {movement("P100SWING", "REC", 1, "SW-1"), "invalid transactions code"},
  };
  std::vector<InvTransferRecord> records;
  std::string statuses;
  // Joined with wildcards, the statuses must appear in the report in the order of the records, so
  // a right message on the wrong line fails.
  for (const auto& [record, status] : cases) {
    records.push_back(record);
    statuses += status + std::string(".*");
  }
  const std::string items = home.read("C/QTA/01INDATA/IN01MST.D01");
  // The tail is too short for a record but still counts as processed: 11 rows and the tail make
  // 12.
  write_transfer(home, inventory_transfer, records, "short");
  script().type("{Enter}{Enter}");
  load();
  EXPECT_THAT(printed(), ContainsRegex(statuses + "short record.*processed..: 12.*transferred: 0"));
  // Only the bytes from 296 on have to be unchanged; those ahead of them may differ after a run.
  EXPECT_EQ(home.read("C/QTA/01INDATA/IN01MST.D01").substr(296), items.substr(296));
}

TEST_F(InventoryImportTest, AReturnedUnitLeavesTheTrackingFile) {
  // The order matters, since a return is refused while its unit is still in stock. The sale takes
  // out 305, as in the sample, and the return puts back 310, so the net cost is -5.00. The N then
  // declines to post it.
  write_transfer(
      home, inventory_transfer,
      std::vector{movement("P100SWING", "SAL", 1, "SW-0412"), movement("P100SWING", "RET", 1, "SW-0412")});
  script().type("{Enter}{Enter}").see("amount of -5.00").type("N{Enter}");
  load();
  EXPECT_THAT(serial_numbers<SerialItemRecord>(), ElementsAre("SW-0412", "SW-0413"));
  EXPECT_THAT(serial_numbers<SerialTrackingRecord>(), IsEmpty());
  EXPECT_THAT(printed(), ContainsRegex("GOODS SOLD: -5.00 +... NOT POSTED TO GENERAL LEDGER"));
  expect_ledger_untouched();
}

// A title account, and the current earnings, which the close sets to the period's income.
class AccountTakingNoPostings : public InventoryImportTest,
                                public testing::WithParamInterface<const char*> {};

TEST_P(AccountTakingNoPostings, LeavesBothSidesUnposted) {
  // Only the credit account is spoiled. The debit account stays good, yet it must not be posted
  // alone, as that would put the ledger out of balance.
  change_record<PosAccountRecord>(home, PosAccountRecord::file_name, "1", [](PosAccountRecord& accounts) {
    accounts.inventory_account = GetParam();
  });
  script().type("{Enter*3}");
  load();
  EXPECT_THAT(printed(), ContainsRegex("CREDIT account is invalid.*not a valid posting account"));
  expect_ledger_untouched();
}

INSTANTIATE_TEST_SUITE_P(Each, AccountTakingNoPostings, testing::Values("10000", "33000"));

TEST_F(InventoryImportTest, ReportsTheCostAsNotPostedWhenNoAccountsAreNamed) {
  block.addon_code = "XY";
  // The import looks for a file that begins with the add-on code of the block, so the name has to
  // change along with it. Two units at 6.25 cost 12.50.
  write_transfer(home, "C/QTA/01INDATA/XYINX.D01", std::vector{movement("P200OIL-1QT", "SAL", 2)});
  script().type("{Enter*3}");
  load();
  EXPECT_THAT(printed(), ContainsRegex("GOODS SOLD: 12.50 +... NOT POSTED"));
}

TEST_F(InventoryImportTest, WaitsForOtherUsersOfTheLedgerAndTheInventory) {
  with_files(home, [&](Runtime& other) {
    SemaphoreSlot slot;
    create_semaphore_file(other, "01GLDATA\\GLQVMU.SEM");
    ASSERT_EQ(SEMEXCLUSIVE(other, "01GLDATA\\GLQVMU.SEM", slot), Semaphore::taken);
    script().see("Another user is in currently running").type("{Enter}");
    load();

    // The ledger has to be free before the second load, or its message would come up again and the
    // check on the inventory would not be reached.
    SEMRELEASE(other, slot);
    open_table<InventoryOptionsRecord>(other, "01INDATA\\INCOMP.D01");
    script().see("are in").type("{Enter}");
    EXPECT_EQ(load(), "IMPORT.RTM");
  });
  // A refused import hands on no semaphore and keeps the transfer file for a later run.
  EXPECT_TRUE(block.sem_module.empty());
  EXPECT_TRUE(home.exists(inventory_transfer));
}

struct Layer {
  const char* date;
  float quantity;
  double unit_cost;
};

// One row: the stock before, the movement, and then the expected cost, the item's unit cost and
// the layers as described writes them.
struct CostingCase {
  char method;
  float on_hand;
  std::vector<Layer> layers;
  const char* code;
  double quantity;
  double cost;
  double unit_cost_after;
  std::string layers_after;
};

// Stops at the first blank date, not at a zero quantity, so a used-up layer still shows, as in
// "0.0@2".
std::string described(const CostRecord& record) {
  std::string text;
  for (std::size_t place = 0; place < CostRecord::layers && record.dates[place] != blank_date; ++place)
    text += decimal_text(record.quantities[place], 1) + "@" + number_text(record.unit_costs[place]) + " ";
  return trimmed(text);
}

std::string ten_times(const std::string& text) {
  std::string repeated;
  for (int count = 0; count < 10; ++count) repeated += text;
  return repeated;
}

TEST(CostingRules, SalesUseLayersUpAndReturnsAddOne) {
  // Twelve layers with 14 units, newest first. The return row expects no thirteenth: the new layer
  // goes in front and the two oldest become one of 4 units at (1 x 4 + 3 x 8) / 4 = 7.
  std::vector<Layer> twelve(10, {"05/01/94", 1, 2});
  twelve.insert(twelve.end(), {{"02/01/94", 1, 4}, {"01/01/94", 3, 8}});
  // Layers are used from the front, which is the oldest for F and the newest for L. In the first
  // row 10 units cost 4 x 2 + 6 x 3 = 26 and leave 4 at 3. The 0.7 row guards against rounding:
  // 0.7F is slightly less than the double 0.7, yet the layer must cover the sale. Selling 13 of
  // the twelve layers' units costs 10 x 2 + 4 + 2 x 8 = 40.
  const CostingCase cases[] = {
      {'F', 14, {{"01/01/94", 4, 2}, {"02/01/94", 10, 3}}, "SAL", 10, 26, 3, "0.0@2 4.0@3"},
      {'L', 6, {{"01/01/94", 6, 2}}, "SAL", 10, 20, 2, "0.0@2"},
      {'F', 0.7F, {{"01/01/94", 0.7F, 10}}, "SAL", 0.7, 7, 10, "0.0@10"},
      {'F', 5, {{"01/01/94", 0, 2}}, "SAL", 3, 6, 5, "0.0@2"},   // the layers are empty
      {'F', 9, {{"01/01/94", 4, 2}}, "SAL", 6, 8, 2, "4.0@2"},   // they do not cover the sale
      {'F', 0, {{"01/01/94", 4, 2}}, "SAL", 3, 15, 2, "4.0@2"},  // nothing is on hand
      {'F', 4, {{"01/01/94", 4, 2}}, "REC", 3, 15, 2, "4.0@2"},
      {'F', 4, {{"01/01/94", 4, 2}}, "RET", 1, 5, 2, "4.0@2 1.0@5"},
      {'L', 4, {{"01/01/94", 4, 2}}, "RET", 1, 5, 5, "1.0@5 4.0@2"},
      {'L', 14, twelve, "RET", 1, 5, 5, "1.0@5 " + ten_times("1.0@2 ") + "4.0@7"},
      {'L', 14, twelve, "SAL", 13, 40, 8, ten_times("0.0@2 ") + "0.0@4 1.0@8"},
  };
  for (const CostingCase& row : cases) {
    ItemRecord item{.item_id = ItemId("P"), .costing_method = row.method};
    item.beginning_quantity = row.on_hand;
    // Used where the layers do not set the cost: 3 units received cost 3 x 5 = 15.
    item.unit_cost = 5;
    CostRecord record;
    for (std::size_t place = 0; place < CostRecord::layers; ++place) {
      const Layer layer = place < row.layers.size() ? row.layers[place] : Layer{"", 0, 0};
      record.dates[place] = day_number(layer.date);
      record.quantities[place] = layer.quantity;
      record.unit_costs[place] = layer.unit_cost;
    }
    // The row's index, which works only because row is a reference into the array.
    SCOPED_TRACE(&row - cases);
    const imports::Movement moved = imports::movement_of(movement("P", row.code, row.quantity), item);
    // Changes the item and the record in place, so the two checks below must come after it.
    EXPECT_DOUBLE_EQ(imports::cost_by_layers(moved, item, record), row.cost);
    EXPECT_EQ(item.unit_cost, row.unit_cost_after);
    EXPECT_EQ(described(record), row.layers_after);
  }
}

TEST(CostingRules, EachCodeMovesQuantityAndValueItsOwnWay) {
  const std::tuple<const char*, double, double> cases[] = {
      {"SAL", -2, -10}, {"RET", 2, 10}, {"REC", 2, 10}, {"ADJ", 2, 10}, {"ASM", 2, 10},
      {"DIS", 2, 10},   {"ACM", -2, 0}, {"DCM", -2, 0}, {"XXX", 0, 0},
  };
  for (const auto& [code, on_hand, value] : cases) {
    ItemRecord item;
    // The quantity is -2 for every code, yet a sale takes 2 out and a return puts 2 in. ACM and
    // DCM take units out but leave the value alone, and an unknown code changes neither.
    imports::update_item(item, imports::movement_of(movement("P", code, -2), item), 10);
    EXPECT_EQ(imports::quantity_on_hand(item), on_hand) << code;
    EXPECT_EQ(item.inventory_value, value) << code;
  }
}

}  // namespace
}  // namespace qta::test
