/*
 * Reads what a ledger function needs to start and opens the ledger's files. GLSTART follows a
 * fixed chain: the company record gives the path of the options file, and the options give the
 * generation that names the ledger's files. The company, the module flag and the generation are
 * also left in the common block, for code that has no Ledger at hand. Failures end the function
 * through abandon_item, so a caller that gets a result need not test it.
 */
#include "apps/gl/ledger.h"

#include "apps/common/company_file.h"
#include "apps/common/program_switch.h"

namespace qta::gl {
namespace {

constexpr int consolidation_option = 5;
constexpr int close_option = 7;

// A damaged file is reported in the failure's own words; otherwise message 44 stands for a file in
// use and 45 for one that did not open or has no record for the company.
void READCOMPREC(Runtime& rt) {
  const Table<CompanyRecord> companies = company_table(rt, "COMPANY FILE FOR " + rt.common.company_id);
  if (auto failure = rt_openfiles(rt, {companies})) {
    abandon_item(rt, failure->damaged ? Message(failure->text()) : coded(failure->in_use() ? 44 : 45));
  }
  const auto company = companies.find(rt.common.company_id);
  if (!company) abandon_item(rt, coded(45));
  rt.common.company_rec = *company;
  rt.common.company_name = trimmed(company->company_name);
}

GlOptionsRecord READGLOPTS(const Table<GlOptionsRecord>& file) {
  const auto options = file.find("GL");
  if (!options) abandon_item(file.runtime(), coded(47));
  // Tested on reading, so that the functions that work with a Ledger can rely on the periods.
  if (!options->has_valid_periods()) abandon_item(file.runtime(), coded(48));
  return *options;
}

Text<40> read_report_printers(const Table<ModulePrinterRecord>& file) {
  const std::string& type = file.runtime().common.config_type;
  // The key is the terminal's type followed by GL: type T1 reads the record T1GL.
  const auto record = file.find(type + "GL");
  if (!record)
    abandon_item(file.runtime(), "G/L Printer Assignments Record for Terminal " + type + " not found.");
  return record->report_printers;
}

}  // namespace

LedgerFiles::LedgerFiles(Runtime& rt, const GlFileNames& file_names, int mode)
    : names(file_names),
      master(rt, names.master(), "General Ledger Master File for " + names.company_id, mode),
      transactions(rt, names.transactions(), "General Ledger Trans. File for " + names.company_id, mode),
      departments(rt, names.departments(), "General Ledger Dept. File for " + names.company_id, mode),
      budgets(rt, names.budget(), "General Ledger Budget File for " + names.company_id, mode),
      repeating(rt, names.repeating(), "General Ledger Repeat. Trans. File for " + names.company_id, mode) {}

Table<GlOptionsRecord> Ledger::options_file(int mode) const {
  return {rt, options_file_name(names.path, Module::gl, names.company_id),
          "General Ledger Options File for " + names.company_id, mode};
}

void OPENFILESET(Runtime& rt, const std::vector<FileEntry>& files) {
  const std::optional<OpenFailure> failure = rt_openfiles(rt, files);
  if (!failure) return;
  if (!failure->in_use()) abandon_item(rt, failure->text(" not found."));
  // Message 81 needs both one of these two options and a failure in slot 2. Option 5 with slot 2
  // gives 81; option 5 with slot 3, or option 6 with slot 2, gives 44.
  const bool needs_files_alone =
      rt.common.menu_option == consolidation_option || rt.common.menu_option == close_option;
  abandon_item(rt, coded(needs_files_alone && failure->slot == 2 ? 81 : 44));
}

void OPENGLFILES(const Ledger& ledger) {
  std::vector<FileEntry> files = ledger.all();
  // Added behind the five ledger files, which so keep the first places in the list.
  files.insert(files.end(), {ledger.options_file(), company_table(ledger.rt, "Q.T.A. Company File ")});
  OPENFILESET(ledger.rt, files);
}

Ledger GLSTART(Runtime& rt) {
  CommonBlock& common = rt.common;
  // Must come first, since the path below is taken from the company record that this leaves in the
  // common block.
  READCOMPREC(rt);
  const std::string gl_path = common.company_rec.path(Module::gl);
  const Table<GlOptionsRecord> options_file(rt, options_file_name(gl_path, Module::gl, common.company_id),
                                            "G/L OPTIONS FOR " + common.company_id,
                                            open_mode::exclusive_read);
  const Table<ModulePrinterRecord> printers(rt, module_printer_file_name, "Q.T.A. Printer Assignment File");
  OPENFILESET(rt, {company_table(rt), options_file, printers});

  const GlOptionsRecord options = READGLOPTS(options_file);
  common.module_flag = options.module_flag;
  common.gl_generation = options.gl_generation;
  // The printer assignments are read here, while their file is still in the open set; OPENGLFILES
  // opens a set that does not contain it.
  const Ledger ledger{
      {rt, {gl_path, common.gl_generation, common.company_id}}, rt, options, read_report_printers(printers)};
  OPENGLFILES(ledger);
  return ledger;
}

}  // namespace qta::gl
