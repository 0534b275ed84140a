/*
 * Moves a module's flag and directory through the steps of an installation. The first group of
 * functions edits a record in memory and writes nothing. The station-level functions run those
 * steps through change_company_record, so that each works on a freshly read record under its lock.
 * A refused lock is passed on as false.
 */
#include "apps/common/installation.h"

#include <algorithm>
#include <span>

#include "apps/common/company_file.h"
#include "platform/endings.h"
#include "runtime/disks.h"
#include "runtime/screens.h"

namespace qta {

// Test and change act on the caller's copy, so two stations are kept apart only if the record is
// locked from its reading to its rewriting.
bool claim_module(CompanyRecord& company, Module module) {
  if (!can_be_activated(company.flag(module))) return false;
  company.flag(module) = module_state::being_installed;
  return true;
}

void finish_module(CompanyRecord& company, Module module) { company.flag(module) = module_state::installed; }

bool give_up_claim(CompanyRecord& company, Module module) {
  // Any other flag stays, so a late call cannot undo a module that is already installed.
  if (company.flag(module) != module_state::being_installed) return false;
  company.flag(module) = module_state::not_installed;
  return true;
}

void uninstall(CompanyRecord& company, Module module) {
  company.flag(module) = module_state::not_installed;
  company.set_path(module, "");
}

void install_at(CompanyRecord& company, Module module, std::string_view path) {
  company.flag(module) = module_state::installed;
  company.set_path(module, path);
}

void without_modules(CompanyRecord& company) {
  company.module_flags = std::string(company.module_flags.size(), module_state::not_installed);
  company.module_paths = {};
}

bool give_up_claims(CompanyRecord& company) {
  const std::span<char> flags = company.module_flags.span();
  if (std::find(flags.begin(), flags.end(), module_state::being_installed) == flags.end()) return false;
  std::replace(flags.begin(), flags.end(), module_state::being_installed, module_state::not_installed);
  return true;
}

// Copies just these two items, so that other changes made to the record since `before` was taken
// survive.
void put_back(CompanyRecord& company, Module module, const CompanyRecord& before) {
  company.flag(module) = before.flag(module);
  company.set_path(module, before.path(module));
}

void show_creating(Runtime& rt, const std::string& file_description) {
  rt_show(rt, "[M0101KL][M0520][H]Creating " + file_description + "<>");
}

bool mark_installed(Runtime& rt, Module module) {
  return change_company_record(rt, [&](CompanyRecord& company) { finish_module(company, module); });
}

// True means that the record was written, not that there was a claim: a module already marked Y
// stays Y and still answers true.
bool abandon_installation(Runtime& rt, Module module) {
  return change_company_record(
      rt, [&](CompanyRecord& company) { static_cast<void>(give_up_claim(company, module)); });
}

bool cancel_installation(Runtime& rt, Module module) {
  return change_company_record(rt, [&](CompanyRecord& company) { uninstall(company, module); });
}

bool undo_installation(Runtime& rt, Module module) {
  // The name must be built first: cancelling blanks the module's path, also in company_rec, from
  // which the name is made.
  const std::string options =
      options_file_name(rt.common.company_rec.path(module), module, rt.common.company_id);
  if (!cancel_installation(rt, module)) return false;
  // Options that stay behind do no harm: the next installation replaces them.
  static_cast<void>(kill_keyed_file(rt, options));
  return true;
}

// Only a hang-up triggers the reset; other exceptions pass straight through.
void reset_on_hang_up(const std::function<void()>& program, const std::function<void()>& reset) {
  try {
    program();
  } catch (const HangUp&) {
    try {
      reset();
    } catch (const RuntimeError&) {
      // Nobody is left to tell.
    }
    // Passes on the hang-up itself, so the callers above still see it after the reset.
    throw;
  }
}

}  // namespace qta
