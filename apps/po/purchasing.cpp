/*
 * Opens the module for one menu item, in stages that feed each other: the company record gives the
 * paths, the module's own options tell whether inventory is involved, and the options record of
 * each related module gives the generation for the names of its data files. The files of the item
 * are gathered in one list and opened together at the end. A failure on the way abandons the item,
 * so a caller that gets a Purchasing back can rely on its files.
 */
#include "apps/po/purchasing.h"

#include "apps/common/company_file.h"
#include "apps/common/printer_choice.h"
#include "apps/common/program_switch.h"
#include "apps/po/replacement.h"
#include "records/data_file_names.h"
#include "runtime/frame.h"

namespace qta::po {
namespace {

using FileList = std::vector<FileEntry>;

struct ModuleMessage {
  Module module;
  int code;
};
constexpr ModuleMessage unavailable_messages[] = {
    {Module::po, 93}, {Module::ar, 94}, {Module::ap, 95}, {Module::in, 96}, {Module::gl, 97}};
constexpr ModuleMessage options_in_use_messages[] = {{Module::po, 90}, {Module::ap, 91}, {Module::in, 92}};

Table<CompanyRecord> company_file(Runtime& rt) {
  return company_table(rt, "Company File For " + rt.common.company_id);
}

template <class Record = ModuleOptionsRecord>
Table<Record> options_of(Runtime& rt, Module module, int mode = open_mode::shared_read) {
  // The path comes from the company record in the common block, so read_company must have run
  // first. The mode is shared_read unless the caller asks for another.
  const CommonBlock& common = rt.common;
  return {rt, options_file_name(common.company_rec.path(module), module, common.company_id),
          name_of(module) + " Options File For " + common.company_id, mode};
}

Message in_use_message(Runtime& rt, const FileEntry& file) {
  // The file is recognised by its name, by building the options file name of each listed module. A
  // file that matches none gets the general text.
  for (const auto& [module, code] : options_in_use_messages) {
    if (file.name == options_of(rt, module).name) return coded(code);
  }
  return "Error occurred trying to open your data files.  Please try again.";
}

void open_files(Runtime& rt, const FileList& files) {
  if (const std::optional<OpenFailure> failure = rt_openfiles(rt, files)) {
    abandon_item(rt, failure->in_use() ? in_use_message(rt, failure->file) : Message(failure->text()));
  }
}

// Tells a failed search from a record that is not there, and abandons the item in both cases. The
// text for a missing record is joined straight on, so record_name brings its own closing blank.
template <class Record>
Record read_record(const Table<Record>& file, std::string_view key, const std::string& record_name) {
  try {
    if (const auto row = file.find(key)) return *row;
  } catch (const FileError&) {
    abandon_item(file.runtime(), "Error encountered seeking " + record_name);
  }
  abandon_item(file.runtime(), record_name + txt_not_found);
}

void read_company(Runtime& rt) {
  CommonBlock& common = rt.common;
  if (!rt_startcheck(rt)) throw ItemAbandoned{};
  open_files(rt, {company_file(rt)});
  common.company_rec = read_record(company_file(rt), common.company_id, "Company Record ");
  // Checks all five modules, whether or not this item uses them. When several are blocked, the
  // first in the table gives the message.
  for (const auto& [module, code] : unavailable_messages) {
    if (common.company_rec.flag(module) == module_blocked) abandon_item(rt, coded(code));
  }
}

void require_module(Runtime& rt, Module module, int code, const std::string& prompt) {
  // Refuses only the state not_installed. A module in some other state passes, and the caller has
  // to test installed() where it needs the data files.
  if (rt.common.company_rec.flag(module) == module_state::not_installed)
    abandon_item(rt, coded(code), prompt);
}

// Names the data files of another module, which carry the generation of its options.
class RelatedFiles {
 public:
  // The generation starts empty and is filled in from the module's options record, so entry()
  // gives usable names only once the constructor has finished.
  RelatedFiles(Runtime& rt, Module module, const std::string& record_name)
      : names_{rt.common.company_rec.path(module), module, "", rt.common.company_id} {
    const Table<ModuleOptionsRecord> file = options_of(rt, module);
    if (const std::optional<OpenFailure> failure = rt_openfiles(rt, {file})) {
      abandon_item(rt, failure->in_use() ? coded(92) : Message(failure->text()));
    }
    names_.generation = read_record(file, code_of(module), record_name).file_generation.str();
  }

  FileEntry entry(const std::string& kind, const std::string& description) const {
    return {names_(kind + ".D"), description + names_.company_id, open_mode::shared};
  }

 private:
  DataFileNames names_;
};

void add_inventory_files(const Purchasing& module, FileList& files) {
  Runtime& rt = module.rt;
  const CompanyRecord& company = rt.common.company_rec;
  require_module(rt, Module::in, 17, prompt_enter);
  const RelatedFiles inventory(rt, Module::in, "Inventory options record ");
  // When inventory is neither absent nor fully installed, its data files are passed over and only
  // its options file joins the list.
  if (company.installed(Module::in)) {
    files.insert(files.end(),
                 {module.orders.serials, inventory.entry("MST", "Inventory Master File For Company "),
                  inventory.entry("COST", "Inventory Costing Data File For Company "),
                  inventory.entry("SERL", "Inventory Specific Units Available File For Company "),
                  inventory.entry("TRK", "Inventory Specific Units Sold File For Company "),
                  inventory.entry("TRAN", "Inventory Transaction Register for company "),
                  inventory.entry("EXD", "Inventory Extended Description File for company ")});
    // The distribution file is wanted only when new items may be added and A/R is installed.
    // Without A/R it is left out and no message is given.
    if (module.options.add_new_items == 'Y' && company.installed(Module::ar)) {
      files.push_back(RelatedFiles(rt, Module::ar, "A/R options record ")
                          .entry("DIST", "G/L Account Distribution File "));
    }
  }
  files.push_back(options_of(rt, Module::in));
}

void open_item_files(Purchasing& module) {
  Runtime& rt = module.rt;
  FileList files = {company_file(rt), module.options_file};
  if (!being_installed(rt, Module::po)) {
    const FileEntry vendors = RelatedFiles(rt, Module::ap, "A/P options record ")
                                  .entry("VEND", "Accounts Payable Vendor File For ");
    // The table is made from the same entry that goes into the list, so its name carries the
    // generation read from the A/P options.
    module.vendors.emplace(rt, vendors.name, vendors.description);
    files.insert(files.end(), {module.orders.headers, module.orders.lines, vendors});
    if (module.options.inventory_interface == 'Y') add_inventory_files(module, files);
    files.push_back(options_of(rt, Module::ap));
  }
  if (rt.common.menu_option == options_option) files.push_back(module.printers);
  open_files(rt, files);
}

}  // namespace

std::optional<Row<ModulePrinterRecord>> read_order_printers(const Table<ModulePrinterRecord>& file) {
  return read_printer_assignments(file, Module::po, "Purchase Orders");
}

Purchasing open_module(Runtime& rt) {
  CommonBlock& common = rt.common;
  read_company(rt);
  const PoFileNames names{common.company_rec.path(Module::po), common.company_id};
  // Done before any of the module's own files are opened, as a replacement that stopped halfway
  // must be completed first.
  finish_interrupted_replacements(rt, names.path);

  const auto options_file = options_of<PoOptionsRecord>(rt, Module::po);
  const Table<ModulePrinterRecord> printers = module_printer_table(rt);
  open_files(rt, {options_file, printers});
  const PoOptionsRecord options = read_record(options_file, "PO", "P/O options record ");
  common.module_flag = options.use_menus;
  // The installation does without A/P, in keeping with open_item_files, which then adds no vendor
  // file.
  if (!being_installed(rt, Module::po)) require_module(rt, Module::ap, 16, prompt_enter_open + "041>");
  // Only checks that the record exists. The user has been told if it does not, so the exception
  // carries no text.
  if (!read_order_printers(printers)) throw ItemAbandoned{};

  Purchasing module{
      rt, options, options_of<PoOptionsRecord>(rt, Module::po, open_mode::exclusive), printers, {rt, names}};
  open_item_files(module);
  return module;
}

}  // namespace qta::po
