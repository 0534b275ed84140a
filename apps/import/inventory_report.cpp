/*
 * Lays out the control report of the inventory import: stock movements, then a cost of goods sold
 * section, then the closing counts. Report runs a callback for the page heading, and
 * past_movements_ switches it from column titles to a blank line. The switch goes one way, so
 * movements, statuses and serial numbers must be printed before the cost section begins.
 */
#include "apps/import/inventory_report.h"

#include "apps/import/costing_rules.h"
#include "apps/import/import_frame.h"
#include "apps/import/outside_values.h"

namespace qta::imports {
namespace {

constexpr std::string_view amount_mask = "##########.##-";
constexpr int status_column = 85;
constexpr int rule_width = 131;

}  // namespace

// The callback holds this and reads past_movements_, which gets its value only after the Report
// constructor returns. So the object must stay where it was built, and no heading may be printed
// during base construction.
InventoryReport::InventoryReport(Runtime& rt, const ReportDestination& destination,
                                 const std::string& add_on_name)
    : Report(rt, destination,
             {report_title(add_on_name), report_width, 10, [this](Report&) { print_heading(); }}) {}

void InventoryReport::print_heading() {
  if (past_movements_) return print();
  print(Line().tab(29).text("Item").tab(44).text("Trans").tab(53).text("Transaction").tab(73).text("Total"));
  Line titles;
  titles.tab(7).text("Item ID").tab(26).text("Description").tab(44).text("Code").tab(54).text("Quantity");
  print(titles.tab(74).text("Cost").tab(101).text("Transfer Action"));
  Line rules;
  rules.repeat('-', 19).tab(22).repeat('-', 20).tab(44).repeat('-', 4).tab(51).repeat('-', 14);
  print(rules.tab(68).repeat('-', 14).tab(84).repeat('-', 47));
}

void InventoryReport::print_movement(const InvTransferRecord& record, std::string_view description,
                                     double cost, std::string_view status) {
  Line line;
  line.tab(3).text(record.item_id).tab(22).text(description).tab(44).text(record.transaction_code);
  // The quantity loses its sign and the cost shows the direction: at a cost of 12.50 a customer
  // return prints 12.50, other movements 12.50-.
  if (is_real_amount(record.quantity)) line.tab(51).number(amount_mask, std::abs(record.quantity));
  // Subtracting from 0 keeps a zero cost at plus zero, where a unary minus would give negative
  // zero.
  line.tab(69).number(amount_mask,
                      record.transaction_code == movement_code::customer_return ? cost : 0 - cost);
  print_detail(line.tab(status_column).text(status));
}

void InventoryReport::print_status(std::string_view status) {
  print_detail(Line().tab(status_column).text(status));
}

void InventoryReport::print_serial_number(std::string_view serial_number) {
  print(Line().tab(15).text("Serial Number: ").text(serial_number));
  print();
}

void InventoryReport::begin_cost_section() {
  // Set before PAGECHECK(), so that a page started there no longer gets the movement titles above
  // the cost figures.
  past_movements_ = true;
  PAGECHECK(14);
  print(Line().repeat('-', rule_width));
}

void InventoryReport::print_cost_of_goods(double total, std::string_view remark) {
  begin_cost_section();
  print();
  print(Line().text("TOTAL COST OF GOODS SOLD: " + decimal_text(total, 2)).tab(status_column).text(remark));
}

void InventoryReport::print_cost_entries(double total, const CostEntry& debit, const CostEntry& credit) {
  begin_cost_section();
  print(Line()
            .text("COST OF GOODS SOLD:")
            .tab(34)
            .text("G/L Account")
            .tab(53)
            .text("Debit")
            .tab(71)
            .text("Credit"));
  print(Line().tab(34).repeat('-', 11).tab(49).repeat('-', 13).tab(68).repeat('-', 13));
  const auto print_entry = [&](const CostEntry& entry, int column, double amount) {
    Line line;
    line.tab(38).text(entry.account).tab(column).number(amount_mask, amount);
    print(line.tab(status_column).text(entry.status));
  };
  // Both entries show the same total: 250.00 appears as 250.00 under Debit and as 250.00- under
  // Credit.
  print_entry(debit, 49, total);
  print_entry(credit, 68, -total);
}

void InventoryReport::print_totals(int processed, int transferred, int transferred_earlier,
                                   const TransferRun& run) {
  print();
  print(Line().repeat('-', rule_width));
  print();
  print("Total number of transactions processed..: " + std::to_string(processed));
  print("Total number of transactions transferred: " + std::to_string(transferred));
  print();
  print();
  print_transferred_earlier(*this, transferred_earlier);
  run.print_notes(*this);
  print("End of " + title());
}

}  // namespace qta::imports
