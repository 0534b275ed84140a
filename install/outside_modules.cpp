/*
 * Creates the files of the modules outside the ledger, mostly from the tables of one sample text.
 * Except for invoicing, each module first gets its options through write_options, as a template
 * and, where the sample company has the module, as a copy for it. The installers then turn table
 * rows into records, and several read one table more than once so that related files agree. Files
 * without sample data are still created, empty.
 */
#include <set>

#include "apps/menu/first_use.h"
#include "install/data_set.h"
#include "records/ap_records.h"
#include "records/ar_records.h"
#include "records/asset_records.h"
#include "records/inventory_records.h"
#include "records/invoicing_records.h"
#include "records/payroll_records.h"

namespace qta::install {
namespace {

constexpr int options_length = 400;

// The start that the options of all these modules have in common. Some modules store it as it is;
// inventory, payroll and assets put it at the head of a larger record.
ModuleOptionsRecord options_head(Module module) {
  return {.module_code = Text<2>(code_of(module)),
          .module_flag = 'Y',
          .module_defined = Text<3>("YNY"),
          .file_generation = Text<2>(sample_generation),
          .current_period = Text<2>("01")};
}

// The template, and the same for the sample company where it has the module.
void write_options(const Site& site, Module module, std::string_view record) {
  std::vector<std::string> names = {code_of(module) + "COMP.D@@"};
  // The sample company does not have this module, so only the template is written.
  if (module != Module::jc)
    names.push_back(options_file_name(site.data_path(sample_company, module), module, sample_company));
  for (const std::string& name : names) {
    // One layout serves every module, however long the record passed in is. The key is the
    // module's code.
    site.create<ModuleOptionsRecord>(name, {options_length, 1024, {unique_key(2)}})
        .rt_addrec(record, {code_of(module)});
    // Works on the file by name, so the options record has to be in it first. It is done for the
    // template as well as for the sample company.
    if (module == Module::ap) menu::set_up_payables(site.rt, name);
  }
}

void install_payables(const Site& site, const TextTables& tables) {
  write_options(site, Module::ap, bytes_of(options_head(Module::ap)));
  const DataFileNames names = site.sample_names(Module::ap);
  site.write_table(names(VendorRecord::piece), tables["vendors"], [](const TextRow& row) {
    VendorRecord vendor{Text<6>(row["id"]),
                        Text<25>(row["name"]),
                        {Text<25>(row["address1"]), Text<25>(row["address2"])},
                        Text<10>(row["postal"])};
    vendor.net_pending = row.number("pending");
    return vendor;
  });
  site.write_table(names(ApInvoiceRecord::piece), tables["vendor_invoices"], [](const TextRow& row) {
    ApInvoiceRecord invoice{
        .vendor_id = Text<6>(row["vendor"]), .invoice = Text<23>(row["invoice"]), .state = 'O'};
    invoice.invoice_date = row.date("date");
    // Due 30 days after the invoice: day 1000 gives day 1030.
    invoice.due_date = static_cast<DayNumber>(invoice.invoice_date + 30);
    invoice.payment_date = blank_date;
    return invoice;
  });
  // Reads the invoices a second time, so each one has exactly one detail line, numbered 0001, that
  // refers back to it.
  site.write_table(names(ApDetailRecord::piece), tables["vendor_invoices"], [](const TextRow& row) {
    ApDetailRecord detail{Text<6>(row["vendor"]), Text<23>(row["invoice"]), Text<4>("0001"), 'I', 'O',
                          Text<8>(row["invoice"])};
    detail.date = row.date("date");
    return detail;
  });
  for (const char* piece : {VendorAttachment::checks_piece, VendorAttachment::job_cost_piece,
                            VendorAttachment::addresses_piece, VendorAttachment::automatic_piece}) {
    // Created before the rows are looked at, so a piece that no row names still gets its file.
    const auto file = site.create<VendorAttachment>(names(piece));
    for (const TextRow& row : tables["vendor_attachments"]) {
      if (row["file"] == piece) file.add({Text<6>(row["vendor"]), Text<23>(row["rest"])});
    }
  }
}

void install_invoicing(const Site& site, const TextTables& tables) {
  const DataFileNames names = site.sample_names(Module::si);
  site.write_table(
      names.without_generation(InvoiceHeadRecord::piece), tables["invoices"], [](const TextRow& row) {
        return InvoiceHeadRecord{row.letter("state"), Text<6>(row["invoice"]), Text<6>(row["customer"])};
      });
  // The same rows as for the heads above, which gives each head one line with its item.
  site.write_table(
      names.without_generation(InvoiceLineRecord::piece), tables["invoices"], [](const TextRow& row) {
        return InvoiceLineRecord{row.letter("state"), Text<6>(row["invoice"]), Text<19>(row["item"])};
      });
  // The customers come from the receivables' own sample, so that both modules know the same ones.
  // The file name is likewise built by the rules of receivables from the parts of the invoicing
  // names.
  const TextTables receivables = site.tables("sample/receivables.txt");
  site.write_table(ArFileNames{names.path, names.generation, names.company_id}.supplemental_customers(),
                   receivables["customers"],
                   [](const TextRow& row) { return SupplementalCustomerRecord{Text<6>(row["id"])}; });
}

ItemRecord item_from(const TextRow& row) {
  ItemRecord item{.item_id = ItemId(row["id"]),
                  .description = Text<20>(row["description"]),
                  .vendor_id = Text<6>(row["vendor"]),
                  .costing_method = row.letter("method"),
                  .saleable = row.letter("saleable")};
  item.unit_cost = row.number("cost");
  item.beginning_quantity = static_cast<float>(row.number("on_hand"));
  // The value has to match cost and quantity: 40 pieces at 2.50 are worth 100.
  item.inventory_value = item.unit_cost * item.beginning_quantity;
  return item;
}

// Collects the item's rows from the cost layers in table order, the first into place 0.
CostRecord cost_layers_of(const ItemRecord& item, const TextTables& tables) {
  CostRecord layers{Text<19>(item.cost_key())};
  // Blanks the dates of all places first, so that those without a layer do not hold a date of
  // zero.
  for (Int16& date : layers.dates) date = blank_date;
  for (std::size_t layer = 0; const TextRow& row : tables["cost_layers"]) {
    if (item.item_id != row["item"]) continue;
    // at() throws when an item has more layers than the record has places, before the unchecked
    // access to merge_marks below.
    layers.dates.at(layer) = row.date("date");
    layers.quantities.at(layer) = static_cast<float>(row.number("quantity"));
    layers.unit_costs.at(layer) = row.number("cost");
    // The place moves on only here, as the last step for a row that belongs to the item.
    layers.merge_marks[layer++] = 'N';
  }
  return layers;
}

void install_items(const Site& site, const DataFileNames& names, const TextTables& tables) {
  std::vector<CostRecord> costs;
  std::set<std::string> departments;
  const auto items = site.create<ItemRecord>(names(ItemRecord::piece));
  for (const TextRow& row : tables["items"]) {
    const ItemRecord item = item_from(row);
    KeyTexts keys = item.keys();
    // Only the first item of a department carries the department as an additional key. With two
    // items in one department, insert reports the second as known, and that item is added with its
    // own keys alone.
    if (departments.insert(department_of(item.item_id)).second) keys.push_back(department_of(item.item_id));
    items.rt_addrec(bytes_of(item), keys);
    // Gathered here and written after the loop, for the items that have cost layers at all.
    if (item.has_cost_layers()) costs.push_back(cost_layers_of(item, tables));
  }
  site.write_keyed_file(names(CostRecord::piece), costs);
}

void install_inventory(const Site& site, const TextTables& tables) {
  write_options(site, Module::in, bytes_of(InventoryOptionsRecord{options_head(Module::in)}));
  const DataFileNames names = site.sample_names(Module::in);
  install_items(site, names, tables);
  site.write_table(names(SerialItemRecord::piece), tables["serial_items"], [](const TextRow& row) {
    SerialItemRecord unit{ItemId(row["item"]), Text<25>(row["serial"])};
    unit.unit_cost = row.number("cost");
    return unit;
  });
  // Each cost layer also gets the receipt that explains it, with the same date, quantity and cost.
  site.write_table(names(InventoryTransactionRecord::piece), tables["cost_layers"], [](const TextRow& row) {
    InventoryTransactionRecord receipt{
        .item_id = ItemId(row["item"]), .generation = Text<2>(sample_generation), .code = Text<3>("REC")};
    receipt.date = row.date("date");
    receipt.quantity = static_cast<float>(row.number("quantity"));
    receipt.unit_cost = row.number("cost");
    return receipt;
  });
  site.write_table(names(ComponentRecord::piece), tables["components"], [](const TextRow& row) {
    return ComponentRecord{ItemId(row["assembly"]), ItemId(row["component"])};
  });
  site.write_table(names(ExtendedDescriptionRecord::piece), tables["items"], [](const TextRow& row) {
    return ExtendedDescriptionRecord{ItemId(row["id"]), Text<60>(row["description"])};
  });
  site.write_table(names(SupplementalItemRecord::piece), tables["items"], [](const TextRow& row) {
    return SupplementalItemRecord{ItemId(row["id"]), Text<20>(row["id"])};
  });
  site.create<SerialTrackingRecord>(names(SerialTrackingRecord::piece));
}

void install_payroll(const Site& site, const TextTables& tables) {
  PayrollOptionsRecord options{options_head(Module::pr)};
  options.overtime_factors[0] = 1.5F;
  options.overtime_factors[1] = 2;
  options.shift_differentials[0] = 0.5F;
  options.shift_differentials[1] = 1;
  options.default_account = 60010;
  write_options(site, Module::pr, bytes_of(options));

  const DataFileNames names = site.sample_names(Module::pr);
  const auto employees = site.create<EmployeeRecord>(names(EmployeeRecord::piece));
  // The header has no key and goes in before the first employee.
  PayrollHeaderRecord header;
  header.current_month = sample_period;
  // Whole division turns the month into its quarter: 3 gives 5 / 3 = 1, and 4 gives 6 / 3 = 2.
  header.current_quarter = (sample_period + 2) / 3;
  header.current_year = static_cast<std::int16_t>(site.year);
  employees.rt_addrec(bytes_of(header), {});
  for (const TextRow& row : tables["employees"]) {
    EmployeeRecord employee{.employee_number = Text<6>(row["number"]),
                            .name = Text<24>(row["name"]),
                            .pay_type = row.letter("pay")};
    // The record holds ten times the rate in the table, so 12.50 is stored as 125.
    employee.rate = row.number("rate") * 10;
    employees.add(employee);
    // Two more records follow each employee, one for each kind. For number 001234 and kind 1 the
    // record is 0012341 and its key 12341, without the first two digits. A number shorter than two
    // characters throws.
    for (char kind : {'1', '2'}) employees.rt_addrec(row["number"] + kind, {row["number"].substr(2) + kind});
  }
  // Created without records, with a layout of its own passed in.
  site.create<HoursRecord>(names.without_generation(payroll_transactions_piece),
                           payroll_transactions_layout());
  // Tax tables are the user's to fill in.
  for (const std::string& name : {std::string("PRTAX.DAT"), names.without_generation("TAX.D")})
    site.write_file(name, "");
}

void install_assets(const Site& site, const TextTables& tables) {
  AssetOptionsRecord options{options_head(Module::fa)};
  options.head.current_period = "N";
  // In years of two digits, adding 99 goes back by one without falling below zero: 95 gives 194,
  // which ends in 94, and 0 gives 99.
  options.last_closed_year = two_digits(site.year + 99);
  write_options(site, Module::fa, bytes_of(options));

  const DataFileNames names = site.sample_names(Module::fa);
  const auto assets = site.create<AssetRecord>(names.without_generation(AssetRecord::piece));
  AssetHeaderRecord header;
  // Holds the first place in the file while its totals are still empty. They grow with each asset
  // below, and the record is rewritten at the end.
  assets.rt_addrec(bytes_of(header), {});
  for (const TextRow& row : tables["assets"]) {
    AssetRecord asset{
        .asset_code = Text<6>(row["code"]), .name = Text<25>(row["name"]), .group = Text<8>(row["group"])};
    asset.date = row.date("date");
    asset.cost = row.number("cost");
    asset.depreciation = row.number("depreciation");
    asset.expensed_amount = row.number("expensed");
    assets.add(asset);
    header.count(asset, options, 1);
  }
  // Has to follow the loop, since only then does the header count all the assets. It replaces the
  // record added first instead of adding another.
  assets.rt_rewrite(header.record_position, bytes_of(header));
  for (const char* name : {"FATAX.DAT", "FACLS.D@@"}) site.write_file(name, "");
  for (const char* piece : {"TAX.D", "CLS.D"}) site.write_file(names.without_generation(piece), "");
}

}  // namespace

void install_outside_modules(const Site& site) {
  // Read once and handed to all the installers below.
  const TextTables tables = site.tables("sample/outside_modules.txt");
  install_payables(site, tables);
  install_invoicing(site, tables);
  install_inventory(site, tables);
  install_payroll(site, tables);
  install_assets(site, tables);
  write_options(site, Module::jc, bytes_of(options_head(Module::jc)));
}

}  // namespace qta::install
