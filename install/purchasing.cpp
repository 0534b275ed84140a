/*
 * Writes the default purchasing options and then the files of sample company 01. The sample
 * options are built first because every order copies its purchaser, shipping and terms defaults
 * from them. Lines are read before orders, so that each order's amounts can be summed from its own
 * lines before anything of the company is written.
 */
#include "apps/po/order_rules.h"
#include "install/data_set.h"
#include "records/po_options.h"
#include "support/rounding.h"

namespace qta::install {
namespace {

PoOptionsRecord default_options() {
  PoOptionsRecord options;
  options.current_po_number = 1;
  options.ending_po_number = 999'999;
  options.po_reset_number = 1;
  options.misc_cost_descs[0] = "Freight";
  return options;
}

PoOptionsRecord sample_options(const TextRow& row) {
  // Starts from the defaults, so the ending number, the reset number and the "Freight" description
  // carry over to the sample company.
  PoOptionsRecord options = default_options();
  options.inventory_interface = 'Y';
  options.auto_numbering = 'Y';
  options.current_po_number = row.whole("number");
  options.confirm_to_default = options.default_purchaser = Text<30>(row["purchaser"]);
  options.purchaser_phone = row["phone"];
  options.fob_default = row["fob"];
  options.ship_via_default = row["ship_via"];
  options.credit_terms_default = row["terms"];
  return options;
}

PoLineRecord line_from(const TextRow& row) {
  PoLineRecord line{row.letter("kind"), Text<6>(row["order"])};
  line.line_type = row.letter("type");
  line.item_number = row["item"];
  line.description = row["description"];
  line.vendor_item = row["vendor_item"];
  line.unit = row["unit"];
  line.unit_cost = row.number("cost");
  line.quantity_ordered = row.number("ordered");
  line.quantity_received = row.number("received");
  return line;
}

PoHeaderRecord order_from(const TextRow& row, const TextRow& ship_to, const PoOptionsRecord& options) {
  PoHeaderRecord order{Text<6>(row["order"])};
  order.po_date = row.date("date");
  order.status = row.letter("status");
  order.vendor_id = row["vendor"];
  order.ship_to_name = ship_to["name"];
  order.ship_to_address[0] = ship_to["address1"];
  order.ship_to_address[1] = ship_to["address2"];
  order.ship_to_postal_code = ship_to["postal_code"];
  order.confirm_to = options.confirm_to_default;
  order.purchaser = options.default_purchaser;
  order.purchaser_phone = options.purchaser_phone;
  order.fob = options.fob_default;
  order.ship_via = options.ship_via_default;
  order.terms = options.credit_terms_default;
  order.receive_by = row.date("receive_by");
  return order;
}

// Rounds each line before adding, so an order's amounts equal the sum of its rounded lines. Two
// lines of 4 received at 0.251 come to 1.004 each and add up to 2.00, whereas rounding only the
// sum would give 2.01.
void add_amounts(PoHeaderRecord& order, const PoLineRecord& line) {
  order.amount_ordered += round_to_cents(po::total_cost(line));
  order.amount_received += round_to_cents(line.quantity_received * line.unit_cost);
  order.amount_back_ordered += round_to_cents(po::quantity_back_ordered(line) * line.unit_cost);
}

}  // namespace

void install_purchasing(const Site& site) {
  site.write_keyed_file("POCOMP.D@@", std::vector{default_options()});

  const TextTables tables = site.tables("sample/purchasing.txt");
  const PoOptionsRecord options = sample_options(tables["options"].at(0));
  std::vector<PoLineRecord> lines;
  for (const TextRow& row : tables["lines"]) lines.push_back(line_from(row));
  std::vector<PoHeaderRecord> orders;
  for (const TextRow& row : tables["orders"]) {
    // All orders share the first ship_to row. The reference stays valid while the lines are added,
    // because the vector does not grow until the next row.
    PoHeaderRecord& order = orders.emplace_back(order_from(row, tables["ship_to"].at(0), options));
    for (const PoLineRecord& line : lines) {
      // A line whose number matches no order is still written to the lines file, but it counts
      // towards no amounts.
      if (line.po_number == order.po_number) add_amounts(order, line);
    }
  }

  const PoFileNames names{site.data_path("01", Module::po), "01"};
  site.write_keyed_file(options_file_name(names.path, Module::po, names.company_id), std::vector{options});
  site.write_keyed_file(names.headers(), orders);
  site.write_keyed_file(names.lines(), lines);
  // An empty vector still creates the file, with its layout and no records.
  site.write_keyed_file(names.serials(), std::vector<PoSerialRecord>{});
}

}  // namespace qta::install
