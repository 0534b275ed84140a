#include "apps/common/installation.h"

#include "apps/common/company_file.h"
#include "platform/endings.h"
#include "runtime/disks.h"
#include "runtime/screens.h"

namespace qta {

void show_creating(Runtime& rt, const std::string& file_description) {
  rt_show(rt, "[M0101KL][M0520][H]Creating " + file_description + "<>");
}

bool mark_installed(Runtime& rt, Module module) {
  return change_company_record(
      rt, [&](CompanyRecord& company) { company.flag(module) = module_state::installed; });
}

bool cancel_installation(Runtime& rt, Module module) {
  return change_company_record(rt, [&](CompanyRecord& company) { uninstall(company, module); });
}

bool undo_installation(Runtime& rt, Module module) {
  const std::string options =
      options_file_name(rt.common.company_rec.path(module), module, rt.common.company_id);
  if (!cancel_installation(rt, module)) return false;
  // Options that stay behind do no harm: the next installation replaces them.
  static_cast<void>(kill_keyed_file(rt, options));
  return true;
}

void reset_on_hang_up(const std::function<void()>& program, const std::function<void()>& reset) {
  try {
    program();
  } catch (const HangUp&) {
    try {
      reset();
    } catch (const RuntimeError&) {
      // Nobody is left to tell.
    }
    throw;
  }
}

}  // namespace qta
