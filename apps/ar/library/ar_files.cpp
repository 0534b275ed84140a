/*
 * Opens the files that an accounts receivable menu item needs, in the modes that suit it, and
 * fills the common and shared blocks from them. The stages build on each other: the company record
 * gives paths and installed modules, the options give the file generation, and both go into the
 * names of the data files. ARSTART runs the stages in that order. The helper functions choose the
 * mode of each file from the menu item. A failure abandons the item, so later stages can rely on
 * what earlier ones loaded.
 */
#include "apps/ar/library/ar_files.h"

#include "apps/common/company_file.h"
#include "apps/common/printer_choice.h"
#include "apps/common/program_switch.h"

namespace qta::ar {
namespace {

constexpr int file_in_use = 1;
constexpr int ledger_options_not_opened = 3;
constexpr int options_record_missing = 4;
constexpr int company_record_missing = 9;

Table<CompanyRecord> companies_of(Runtime& rt) {
  return company_table(rt, "COMPANY FILE FOR " + rt.common.company_id);
}

// Must succeed before the other files are opened, because it stores the company record from which
// the module paths and installed modules are taken.
void load_company(Runtime& rt) {
  const Table<CompanyRecord> companies = companies_of(rt);
  OPENTABLE(rt, {companies});
  const auto company = companies.find(rt.common.company_id);
  if (!company) abandon_item(rt, coded(company_record_missing));
  rt.common.company_rec = *company;
  rt.common.company_name = trimmed(company->company_name);
  // The modules are tested in this order and the first blocked one decides the message: with both
  // SI and GL blocked, message 85 appears.
  for (const auto& [module, message] : {std::pair{Module::ar, 79}, {Module::si, 85}, {Module::gl, 83}}) {
    if (company->flag(module) == module_blocked) abandon_item(rt, coded(message));
  }
}

void load_options(ArSharedBlock& shared, const Table<ArOptionsRecord>& file) {
  const auto options = file.find("AR");
  if (!options) abandon_item(shared.rt, coded(options_record_missing));
  shared.ar_options = *options;
  // The shared block keeps the whole record, while these two values go to the common block as
  // well. OPENTABLE displays the generation from there whenever it is not blank.
  shared.rt.common.module_flag = options->use_menus;
  shared.rt.common.gl_generation = options->file_generation;
}

void load_printers(ArSharedBlock& shared, const Table<ModulePrinterRecord>& file) {
  const auto printers = read_printer_assignments(file, Module::ar, "Accounts Receivable");
  // Thrown directly, without a message from this function.
  if (!printers) throw ItemAbandoned{};
  shared.report_printers = printers->report_printers;
}

std::string options_name(const Runtime& rt) {
  return options_file_name(rt.common.data_path, Module::ar, rt.common.company_id);
}

// Used both when the options are first loaded and when the data files are opened, so that an item
// which needs the file to itself asks for that both times.
bool needs_options_alone(const ArSharedBlock& shared) {
  const MenuOptionTable table = shared.menu_options();
  return shared.runs(maintenance_group, table.options) || shared.runs(processing_group, table.close_period);
}

// Transactions, payments and reconciling count as entry, and both the distribution and the sales
// tax file are then opened for sharing with more than read access.
bool enters_transactions(const ArSharedBlock& shared) {
  const MenuOptionTable table = shared.menu_options();
  return shared.runs(processing_group, table.transactions) || shared.runs(processing_group, table.payments) ||
         shared.runs(processing_group, table.reconcile);
}

// The order of the tests matters. Statements belong to the report group, so they must be
// recognised before that group is given read access. For example, an ordinary report or the query
// gets shared_read, and payments get shared.
int options_mode(const ArSharedBlock& shared, int statements_mode) {
  const MenuOptionTable table = shared.menu_options();
  if (needs_options_alone(shared)) return open_mode::exclusive;
  if (shared.runs(report_group, table.statements)) return statements_mode;
  const bool only_reads =
      shared.rt.common.menu_group == report_group || shared.runs(processing_group, table.query);
  return only_reads ? open_mode::shared_read : open_mode::shared;
}

// Maintaining the distribution codes takes the file exclusively. Entry and automatic transactions
// share it, and every other item, such as a report, only reads it.
int distribution_mode(const ArSharedBlock& shared) {
  const MenuOptionTable table = shared.menu_options();
  if (shared.runs(maintenance_group, table.distribution)) return open_mode::exclusive;
  const bool adds_codes = enters_transactions(shared) || shared.runs(maintenance_group, table.automatic);
  return adds_codes ? open_mode::shared : open_mode::shared_read;
}

int sales_tax_mode(const ArSharedBlock& shared) {
  const MenuOptionTable table = shared.menu_options();
  if (shared.runs(maintenance_group, table.sales_tax)) return open_mode::exclusive;
  // These maintenance items share the tax file without maintaining it; the sales tax item itself
  // has already been given exclusive use above.
  for (int option : {table.customers, table.distribution, table.automatic, table.options}) {
    if (shared.runs(maintenance_group, option)) return open_mode::shared;
  }
  return enters_transactions(shared) ? open_mode::shared : open_mode::shared_read;
}

std::vector<FileEntry> entries_of(Runtime& rt, const ArFiles& files) {
  std::vector<FileEntry> entries = {files.options, files.customers, files.distribution, files.sales_tax,
                                    files.ship_to, files.automatic, files.transactions};
  if (files.temporary_gl) entries.push_back(*files.temporary_gl);
  if (files.accounts) entries.push_back(*files.accounts);
  if (files.invoices) entries.push_back(*files.invoices);
  if (files.supplemental_customers) entries.push_back(*files.supplemental_customers);
  // Each opening closes what was open, so the company file has to be named again to stay
  // available.
  entries.push_back(companies_of(rt));
  return entries;
}

}  // namespace

// Opens the whole list as one step. A file in use gives a coded message; other failures name the
// file in their text. After a failure nothing below runs, because the item is abandoned.
void OPENTABLE(Runtime& rt, const std::vector<FileEntry>& files) {
  if (auto failure = rt_openfiles(rt, files)) {
    abandon_item(rt, failure->in_use() ? coded(file_in_use) : Message(failure->text(" Not Found.")));
  }
  if (!is_blank(rt.common.gl_generation)) rt_show(rt, "[W06H]<A027402!", rt.common.gl_generation);
}

OptionsFiles OPENAROPTIONS(ArSharedBlock& shared) {
  Runtime& rt = shared.rt;
  // Comes first so that a missing or blocked company stops the item before its options are opened.
  load_company(rt);
  const int mode = needs_options_alone(shared) ? open_mode::exclusive : open_mode::shared_read;
  OptionsFiles files{{rt, options_name(rt), "A/R/OPTIONS FILE FOR " + rt.common.company_id, mode},
                     module_printer_table(rt)};
  // The company file is listed again because this opening closes the one made by load_company.
  OPENTABLE(rt, {companies_of(rt), files.options, files.printers});
  load_options(shared, files.options);
  load_printers(shared, files.printers);
  return files;
}

// Needs the company record already loaded, since the ledger's path comes from it. It calls
// rt_openfiles itself and not OPENTABLE, because a failure here has three outcomes: a damaged file
// gives its own text, one in use gives message 1, and anything else gives message 3.
Table<GlOptionsRecord> OPENGLOPTIONS(Runtime& rt) {
  const std::string& id = rt.common.company_id;
  Table<GlOptionsRecord> file(rt, options_file_name(rt.common.company_rec.path(Module::gl), Module::gl, id),
                              "G/L Options File for " + id, open_mode::shared_read);
  if (auto failure = rt_openfiles(rt, {companies_of(rt), file})) {
    abandon_item(rt, failure->damaged ? Message(failure->text())
                                      : coded(failure->in_use() ? file_in_use : ledger_options_not_opened));
  }
  return file;
}

// Returns the record by value, so it stays usable after the next opening has closed the ledger's
// options file.
GlOptionsRecord READGLOPTIONS(const Table<GlOptionsRecord>& file) {
  const auto options = file.find("GL");
  if (!options) abandon_item(file.runtime(), coded(options_record_missing));
  return options->record();
}

// Expects the company record and the options to be loaded. The ledger generation matters only
// where the general ledger is installed and may be empty otherwise.
ArFiles OPENARFILES(ArSharedBlock& shared, const std::string& ledger_generation, int statements_mode) {
  Runtime& rt = shared.rt;
  const CompanyRecord& company = rt.common.company_rec;
  const std::string& id = rt.common.company_id;
  const ArFileNames names{rt.common.data_path, shared.ar_options.file_generation.str(), id};
  // Files listed without a mode take the default of Table; the other three depend on the menu
  // item.
  ArFiles files{
      {rt, options_name(rt), "A/R Options File For " + id, options_mode(shared, statements_mode)},
      {rt, names.customers(), "A/R Customer File For " + id},
      {rt, names.distribution(), "G/L Account Distribution File In A/R For " + id, distribution_mode(shared)},
      {rt, names.sales_tax(), "A/R Sales Tax File For " + id, sales_tax_mode(shared)},
      {rt, names.ship_to(), "A/R Ship-To Address File For " + id},
      {rt, names.automatic(), "A/R Automatic Transactions File For " + id},
      {rt, names.transactions(), "A/R Transaction File For " + id}};
  // The optional files stay unset when their condition fails, so callers must test them before
  // use.
  if (rt.common.menu_group == processing_group) {
    files.temporary_gl.emplace(rt, names.temporary_gl(), "A/R Temporary G/L Transaction File For " + id);
  }
  if (company.installed(Module::gl)) {
    files.accounts.emplace(rt, GlFileNames{company.path(Module::gl), ledger_generation, id}.master(),
                           "G/L Chart Of Accounts File For " + id);
  }
  if (company.installed(Module::si)) {
    // The name ends in the company id: an id of 01 gives SIINV.D01 in the invoicing module's path.
    files.invoices.emplace(rt, company.path(Module::si) + "SIINV.D" + id, "Invoicing Header File For " + id,
                           open_mode::shared_read);
  }
  if (shared.pos_enabled) {
    files.supplemental_customers.emplace(rt, names.supplemental_customers(),
                                         "SUPPLEMENTAL CUSTOMER FILE FOR " + id);
  }
  OPENTABLE(rt, entries_of(rt, files));
  return files;
}

// The ledger's options are opened between the two other stages because their generation goes into
// the name of the chart of accounts. The tables from the first stage can be dropped, as their
// contents are already in the shared block.
ArFiles ARSTART(ArSharedBlock& shared, int statements_mode) {
  OPENAROPTIONS(shared);
  std::string ledger_generation;
  if (shared.rt.common.company_rec.installed(Module::gl)) {
    ledger_generation = READGLOPTIONS(OPENGLOPTIONS(shared.rt)).gl_generation;
  }
  return OPENARFILES(shared, ledger_generation, statements_mode);
}

// Stops at the first empty file, so one message appears even if several are empty. An empty list
// passes.
bool CHECKFILES(Runtime& rt, const std::vector<KeyedFile>& files_to_check) {
  for (const KeyedFile& file : files_to_check) {
    if (!file.empty()) continue;
    rt_show(rt, "[C]<>");
    rt_message(rt,
               file.description + " is empty.  You must set up this file before you can run this program.");
    return false;
  }
  return true;
}

}  // namespace qta::ar
