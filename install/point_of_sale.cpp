/*
 * Builds the point-of-sale sample data from one text source. It registers the add-on with the
 * modules it feeds, writes the account, product and tax files, and then leaves transfer files in
 * the data directories of four modules. The source is parsed once, and the builder functions turn
 * its tables into records in memory without touching the disk. Records keep the order of their
 * rows, except that a further row of the same receipt goes in front of that receipt's tax details.
 */
#include "records/point_of_sale.h"

#include "install/data_set.h"
#include "records/add_ons.h"
#include "records/gl_records.h"
#include "records/transfer_files.h"

namespace qta::install {
namespace {

const std::string company_id = "01";

// Only the first row of the add_on table is used, and at(0) throws if there is none. The loop
// fills both the flags and the import list before the first write, so a bad import row leaves none
// of these three files behind.
void register_add_on(const Site& site, const TextTables& tables) {
  const TextRow& row = tables["add_on"].at(0);
  AddOnRecord add_on;
  add_on.addon_code = row["code"];
  add_on.addon_name = row["name"];
  add_on.addon_program = row["program"];
  // Fills the whole field with 'N' at its own width, so that only the modules named in the imports
  // table end up as 'Y'.
  add_on.target_flags = std::string(add_on.target_flags.size(), 'N');

  std::vector<ImportParamRecord> imports;
  for (const TextRow& target : tables["imports"]) {
    add_on.target_flags[module_slot(module_with_code(target["module"]).value())] = 'Y';
    imports.push_back({add_on.addon_code, Text<2>(target["module"]), Text<12>(target["loader"]),
                       target.letter("flag"), target.letter("moves_post_dated")});
  }
  site.write_plain_file(add_on_file_name, std::vector{add_on});
  site.write_plain_file(import_parameter_file_name, imports);
  site.write_plain_file(supplemental_company_file_name,
                        std::vector{SuppCompanyRecord{add_on.addon_code, Text<2>(company_id)}});
}

void write_set_up(const Site& site, const TextRow& row) {
  PosAccountRecord accounts;
  accounts.cost_of_goods_account = account_key_of(row.whole("cost_of_goods"));
  accounts.inventory_account = account_key_of(row.whole("inventory"));
  accounts.gift_account = account_key_of(row.whole("gift"));
  // The unused tax accounts hold six zero bytes, not blanks. The length is given explicitly
  // because a plain "\0" literal would make an empty string.
  accounts.tax_accounts.fill(Text<6>(std::string(6, '\0')));
  accounts.tax_accounts.front() = account_key_of(row.whole("tax_table_1"));
  PosProductRecord products;
  products.sales = products.payments = products.returns = row.letter("product_code");

  require(site.rt.files().make_directory("POS"), "make the directory POS");
  site.write_keyed_file(PosAccountRecord::file_name, std::vector{accounts});
  site.write_keyed_file(PosProductRecord::file_name, std::vector{products});
  // Creates the tax file without records, since the returned table is dropped and nothing is added
  // to it. data_path makes the company's directory first if it does not exist.
  site.create<PosTaxRecord>(site.data_path(company_id, Module::in) + PosTaxRecord::file_name(company_id));
}

std::vector<GlTransferRecord> ledger_lines(const TextTables& tables) {
  std::vector<GlTransferRecord> lines;
  for (const TextRow& row : tables["ledger"]) {
    GlTransferRecord& line = lines.emplace_back();
    line.line_date = date_text(row.date("date"));
    line.line_account = account_key_of(row.whole("account"));
    line.line_reference = row["reference"];
    line.line_description = row["description"];
    line.line_amount = row.number("amount");
    line.line_period = row["period"];
  }
  return lines;
}

// Rereads the bytes of a detail as a heading-type record, so that both kinds can stand in one
// vector and one file. receipt_records later reads receipt_number from such a record, so both
// layouts must keep that number in the same place.
PosTransferRecord tax_detail(const PosTransferRecord& heading, double amount) {
  PosTaxDetailRecord detail{.receipt_number = heading.receipt_number};
  detail.amounts.front() = amount;
  return record_from<PosTransferRecord>(bytes_of(detail));
}

// Each receipt becomes one or more headings followed by two tax details. A row with amount 108 and
// tax 8 gives a heading of 108 and details of 100 and 8.
std::vector<PosTransferRecord> receipt_records(const TextTables& tables) {
  std::vector<PosTransferRecord> records;
  for (const TextRow& row : tables["receipts"]) {
    PosTransferRecord heading{.record_type = PosTransferRecord::heading};
    heading.customer_id = row["customer"];
    heading.transaction_code = row["code"];
    heading.amount = row.number("amount");
    heading.date = date_text(row.date("date"));
    heading.product_code = tables["set_up"].at(0).letter("product_code");
    heading.tax_amount = static_cast<float>(row.number("tax"));
    heading.receipt_number = row.whole("receipt");
    heading.gift_amount = row.number("gift");

    // Only the last record is compared, so the rows of one receipt must be adjacent in the source.
    if (!records.empty() && records.back().receipt_number == heading.receipt_number) {
      // The last two records are the details made by the receipt's first row, so heading, detail,
      // detail becomes heading, heading, detail, detail. The tax of this further row appears in
      // its heading only.
      records.insert(records.end() - 2, heading);  // before the receipt's tax details
    } else {
      const double tax = row.number("tax");
      // Without tax both details are written with zero, so the pair is present for every receipt
      // and the step back by two stays valid.
      records.insert(records.end(), {heading, tax_detail(heading, tax == 0 ? 0 : heading.amount - tax),
                                     tax_detail(heading, tax)});
    }
  }
  return records;
}

std::vector<InvTransferRecord> movements(const TextTables& tables) {
  std::vector<InvTransferRecord> records;
  for (const TextRow& row : tables["movements"]) {
    InvTransferRecord& record = records.emplace_back();
    record.item_id = row["item"];
    record.serial_number = row["serial_number"];
    record.date = date_text(row.date("date"));
    record.transaction_code = row["code"];
    record.quantity = row.number("quantity");
    record.unit_price = row.number("price");
  }
  return records;
}

std::vector<InvSerialTransferRecord> serial_sales(const TextTables& tables) {
  std::vector<InvSerialTransferRecord> records;
  for (const TextRow& row : tables["movements"]) {
    // Reads the same rows as movements, but a row without a serial number appears only in the
    // movement file.
    if (row["serial_number"].empty()) continue;
    records.push_back({.item_id = Text<19>(row["item"]),
                       .serial_number = Text<25>(row["serial_number"]),
                       .first_date = Text<8>(date_text(row.date("date"))),
                       .first_text = Text<25>(row["buyer"])});
  }
  return records;
}

std::vector<PayTransferRecord> hours_worked(const TextTables& tables) {
  std::vector<PayTransferRecord> records;
  for (const TextRow& row : tables["hours"]) {
    PayTransferRecord& record = records.emplace_back();
    record.employee_number = row["employee"];
    record.pay_type = 'H';
    record.shift = row.letter("shift");
    record.hours_type = row.letter("type");
    record.hours = row.number("hours");
  }
  return records;
}

}  // namespace

void install_point_of_sale(const Site& site) {
  const TextTables tables = site.tables("sample/point_of_sale.txt");
  register_add_on(site, tables);
  write_set_up(site, tables["set_up"].at(0));

  const std::string& code = tables["add_on"].at(0)["code"];
  const std::string created = date_text(tables["add_on"].at(0).date("created"));
  // The name is used twice, in the path and inside the file's content, so both must come from the
  // same string. The creation date is taken from the source and not from the clock.
  const auto leave = [&](Module module, const std::string& name, const auto& records) {
    site.write_file(site.data_path(company_id, module) + name, transfer_file_content(name, created, records));
  };
  leave(Module::gl, GlTransferRecord::file_name(code, "06", company_id), ledger_lines(tables));
  leave(Module::ar, PosTransferRecord::file_name("01", company_id), receipt_records(tables));
  leave(Module::in, InvTransferRecord::file_name(code, company_id), movements(tables));
  leave(Module::in, InvSerialTransferRecord::file_name(code, company_id), serial_sales(tables));
  leave(Module::pr, PayTransferRecord::file_name(code, company_id), hours_worked(tables));
}

}  // namespace qta::install
