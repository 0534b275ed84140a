#include "apps/po/installation.h"

#include <optional>

#include "apps/common/company_file.h"
#include "apps/po/replacement.h"
#include "runtime/disks.h"
#include "runtime/messages.h"

namespace qta::po {
namespace {

template <class Record>
bool may_replace(const Table<Record>& file, const std::string& description) {
  Runtime& rt = file.runtime();
  return !rt_exists(rt, file.name) ||
         ask(rt, description + " already exists.", "02]Delete the old file (Y/N)..:[H]<Y003001091>", false)
             .yes();
}

// Creates the empty file under the name of its copy, which counts for nothing until the set is put in place.
template <class Record>
bool create_copy(const Table<Record>& file, const std::string& copy_name, const std::string& description) {
  Runtime& rt = file.runtime();
  show_creating(rt, description);
  if (!failed(Table<Record>(rt, copy_name, description).create())) return true;
  rt_message(rt, "Error Creating " + description);
  return false;
}

// The files are replaced together or not at all: old lines beside new headers would become the lines of the
// new orders that get their numbers. So the new files are made under the names of copies and put in place
// as one set, and a set that a stop left half in place is completed before any program uses it.
bool create_together(Runtime& rt, const OrderFiles& orders, const std::string& headers,
                     const std::string& lines, const std::string& serials) {
  std::optional<Replacement> replacement;
  try {
    replacement.emplace(rt, orders.names.path);
  } catch (const RuntimeError&) {
    rt_message(rt, "Error Creating " + headers);
    return false;
  }
  const CopyNames copies{orders.names.path};
  if (!create_copy(orders.headers, copies.headers(), headers) ||
      !create_copy(orders.lines, copies.lines(), lines) ||
      !create_copy(orders.serials, copies.serials(), serials)) {
    return false;
  }
  try {
    replacement->put_in_place(orders.names.company_id);
  } catch (const RuntimeError& error) {
    rt_message(
        rt, error.what() + std::string(".\rThe new files are put in place before the orders are next used."));
    return false;
  }
  return true;
}

bool install(Runtime& rt, const OrderFiles& orders) {
  const std::string headers = "Purchase Order Header File ";
  const std::string lines = "Purchase Order Line Items File ";
  const std::string serials = "Purchase Order Serial Items File ";
  return may_replace(orders.headers, headers) && may_replace(orders.lines, lines) &&
         may_replace(orders.serials, serials) && create_together(rt, orders, headers, lines, serials) &&
         mark_installed(rt, Module::po);
}

}  // namespace

bool conclude_installation(const Purchasing& module) {
  Runtime& rt = module.rt;
  const Answer ready = rt_inputyn(
      rt, "[M0510KL]Ready to Create Purchase Order Files - Continue? (Y/N)..: [H]<Y000001090>", true);
  if (!ready.accepted()) return false;
  if (ready.yes() && install(rt, module.orders)) return true;
  if (ready.no()) {
    undo_installation(rt, Module::po);
  } else {
    cancel_installation(rt, Module::po);
  }
  return true;
}

void reset_unfinished_installation(Runtime& rt) {
  // The record is read afresh, since the item may have ended before it was read at all.
  const Table<CompanyRecord> companies = company_table(rt);
  if (rt_openfiles(rt, {companies})) return;
  std::optional<Row<CompanyRecord>> company = companies.find(rt.common.company_id);
  if (company && give_up_claim(*company, Module::po)) companies.rewrite(*company);
  rt_closeall(rt);
}

}  // namespace qta::po
