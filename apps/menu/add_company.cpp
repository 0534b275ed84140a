#include "apps/menu/add_company.h"

#include "apps/menu/company_files.h"
#include "apps/menu/company_form.h"
#include "apps/menu/program_start.h"
#include "runtime/messages.h"

namespace qta::menu {
namespace {

CompanyRecord blank_company(const std::string& id) {
  CompanyRecord company;
  company.company_id = id;
  company.account_digits = "5";
  company.backup_drive = "A";
  company.backup_disk_size = " 360K";
  company.module_flags = std::string(company.module_flags.size(), module_state::not_installed);
  company.adding_mark = 'A';
  return company;
}

bool fill_in(Runtime& rt, const Table<CompanyRecord>& table, Row<CompanyRecord>& company) {
  const RecordLock lock = rt_lockrec(table, company.position);
  if (!MADDCOMP(rt, company)) return false;
  company.adding_mark = ' ';
  table.rewrite(company);
  table.sync();
  return true;
}

}  // namespace

bool add_company(Runtime& rt) {
  const Table<CompanyRecord> table = companies(rt);
  Row<CompanyRecord> company{blank_company(rt.common.company_id)};
  write_system_block(rt, " System Files");
  try {
    company.position = table.add(company);
  } catch (const FileError& error) {
    const bool overtaken = error.status() == ST_DUPKEY;
    rt_message(rt, overtaken ? company_being_added
                             : "Error Adding Record to Company file for Company " + rt.common.company_id);
    return false;
  }

  try {
    if (fill_in(rt, table, company)) return true;
  } catch (...) {
    table.remove(company);
    throw;
  }
  table.remove(company);
  return false;
}

}  // namespace qta::menu
