#include "apps/po/installation.h"

#include "apps/common/company_file.h"
#include "runtime/disks.h"
#include "runtime/messages.h"

namespace qta::po {
namespace {

template <class Record>
bool create_file(const Table<Record>& file, const std::string& description) {
  Runtime& rt = file.runtime();
  if (rt_exists(rt, file.name) &&
      !ask(rt, description + " already exists.", "02]Delete the old file (Y/N)..:[H]<Y003001091>", false)
           .yes()) {
    return false;
  }
  rt_show(rt, "[M0101KL][M0520][H]Creating " + description + "<>");
  if (!failed(file.create())) return true;
  rt_message(rt, "Error Creating " + description);
  return false;
}

bool install(Runtime& rt, const OrderFiles& orders) {
  return create_file(orders.headers, "Purchase Order Header File ") &&
         create_file(orders.lines, "Purchase Order Line Items File ") &&
         create_file(orders.serials, "Purchase Order Serial Items File ") &&
         change_company_record(
             rt, [](CompanyRecord& company) { company.flag(Module::po) = module_state::installed; });
}

}  // namespace

bool conclude_installation(const Purchasing& module) {
  Runtime& rt = module.rt;
  const Answer ready = rt_inputyn(
      rt, "[M0510KL]Ready to Create Purchase Order Files - Continue? (Y/N)..: [H]<Y000001090>", true);
  if (!ready.accepted()) return false;
  if (ready.yes() && install(rt, module.orders)) return true;
  // Options that cannot be deleted do no harm: the next installation replaces them.
  if (cancel_installation(rt) && ready.no()) static_cast<void>(kill_keyed_file(rt, module.options_file.name));
  return true;
}

bool cancel_installation(Runtime& rt) {
  return change_company_record(rt, [](CompanyRecord& company) { uninstall(company, Module::po); });
}

void reset_unfinished_installation(Runtime& rt) {
  // The record is read afresh, since the item may have ended before it was read at all.
  const Table<CompanyRecord> companies = company_table(rt);
  if (rt_openfiles(rt, {companies})) return;
  std::optional<Row<CompanyRecord>> company = companies.find(rt.common.company_id);
  if (company && company->flag(Module::po) == module_state::being_installed) {
    company->flag(Module::po) = module_state::not_installed;
    companies.rewrite(*company);
  }
  rt_closeall(rt);
}

}  // namespace qta::po
