#include "apps/menu/add_company.h"

#include "apps/common/file_change.h"
#include "apps/common/installation.h"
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
  without_modules(company);
  company.adding_mark = 'A';
  return company;
}

bool fill_in(Runtime& rt, const Table<CompanyRecord>& table, Row<CompanyRecord>& company) {
  if (!MADDCOMP(rt, company)) return false;
  company.adding_mark = ' ';
  table.rewrite(company);
  table.sync();
  return true;
}

void take_out(Runtime& rt, const Table<CompanyRecord>& table, const Row<CompanyRecord>& company) {
  FileChange change(rt);
  table.remove(company);
  change.commit();
}

}  // namespace

bool add_company(Runtime& rt) {
  const Table<CompanyRecord> table = companies(rt);
  Row<CompanyRecord> company{blank_company(rt.common.company_id)};
  write_system_block(rt, " System Files");
  // The lock is taken before any other station can see the record: holding it is what tells them that
  // the company is still being added, and not left half added by a station that is gone.
  RecordLock lock;
  try {
    FileChange change(rt);
    company.position = table.add(company);
    lock = rt_lockrec(table, company.position);
    change.commit();
  } catch (const FileError& error) {
    const bool overtaken = error.status() == ST_DUPKEY;
    rt_message(rt, overtaken ? company_being_added
                             : "Error Adding Record to Company file for Company " + rt.common.company_id);
    return false;
  }

  try {
    if (fill_in(rt, table, company)) return true;
  } catch (...) {
    take_out(rt, table, company);
    throw;
  }
  take_out(rt, table, company);
  return false;
}

bool forget_abandoned_company(Runtime& rt) {
  const Table<CompanyRecord> table = companies(rt);
  const std::optional<Row<CompanyRecord>> company = table.find(rt.common.company_id);
  if (!company || company->adding_mark != 'A') return false;
  const RecordLock lock = rt_lockrec(table, company->position);
  if (!lock) return false;  // its station is still at work
  take_out(rt, table, *company);
  return true;
}

}  // namespace qta::menu
