/*
 * Changes the current company's record in one pass: open the file, find the key, lock, fetch,
 * rewrite, close. A busy record is asked for again until the lock is granted or the user declines.
 * Only a granted lock lets the change run, and the answer tells the caller which of the two
 * happened.
 */
#include "apps/common/company_file.h"

#include "runtime/messages.h"

namespace qta {
namespace {

bool wants_retry(Runtime& rt) {
  return ask(rt,
             "Company File record for Company " + rt.common.company_id +
                 " is in use by another program.  This record must be available before installation can "
                 "continue.",
             "03K][H]RETRY - Y/N:<Y001601904>", true)
      .yes();
}

}  // namespace

Table<CompanyRecord> company_table(Runtime& rt, std::string description, int mode) {
  return {rt, company_file_name, std::move(description), mode};
}

bool change_company_record(Runtime& rt, const std::function<void(CompanyRecord&)>& change) {
  const Table<CompanyRecord> companies = company_table(rt);
  if (auto failure = rt_openfiles(rt, {companies})) companies.check(failure->status, "open");
  const std::optional<KeyEntry> key = companies.find_key(rt.common.company_id);
  if (!key) companies.check(ST_NOMATCH, "find the company in");

  RecordLock lock = rt_lockrec(companies, key->position);
  while (!lock && wants_retry(rt)) lock = rt_lockrec(companies, key->position);
  const bool granted = static_cast<bool>(lock);
  if (granted) {
    // Read only once the lock is held: a copy taken earlier could overwrite what another station
    // wrote while the user was being asked.
    Row<CompanyRecord> company = companies.fetch(key->position);
    change(company);
    companies.rewrite(company);
    rt.common.company_rec = company;
  }
  rt_closeall(rt);
  return granted;
}

}  // namespace qta
