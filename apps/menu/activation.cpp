/*
 * Takes a module from not activated to installed for the current company, and clears the mark left
 * by an installer that has gone. activate_module checks what the module builds on, asks the user,
 * takes the system semaphore alone, claims the module in the company record and then installs it.
 * The company record and the system semaphore are what stations share here, so the claim comes
 * before any installing and is undone when the installation fails.
 */
#include "apps/menu/activation.h"

#include "apps/common/company_file.h"
#include "apps/common/semaphores.h"
#include "apps/menu/install_module.h"
#include "apps/menu/module_entry.h"
#include "apps/menu/program_start.h"
#include "runtime/disks.h"

namespace qta::menu {
namespace {

// The message that names what must be installed first.
std::optional<Message> missing_foundation(Runtime& rt, Module module) {
  const CompanyRecord& company = rt.common.company_rec;
  if (module == Module::si) {
    // Order matters: without AR the answer is message 20 and its path is not used. With AR
    // installed, SI's options file is looked for under AR's path, and its absence gives message
    // 21.
    if (!company.installed(Module::ar)) return coded(20);
    if (!rt_exists(rt, options_file_name(company.path(Module::ar), module, company.company_id)))
      return coded(21);
  }
  if (module == Module::po && !company.installed(Module::ap)) return coded(22);
  return std::nullopt;
}

bool wants_module(Runtime& rt, Module module) {
  const std::string title = module_title(module);
  const Window window(rt, "080309241380<>");
  return rt_inputyn(rt,
                    "[W08M0101KBH]" + title + " not activated for company " + rt.common.company_id +
                        ".[RRM0002]Do you want to activate" + title + "? (Y/N): <Y000001012>",
                    true)
      .yes();
}

bool have_suite_alone(Runtime& rt) {
  if (SEMEXCLUSIVE(rt, system_semaphore, rt.common.hand_over.sem_system) == Semaphore::taken) return true;
  share_system_files(rt);
  rt_message(rt,
             "Another person is currently using Quernvale Tallyvane Accounting. You can not install a module "
             "until the person has finished.");
  return false;
}

// Marks the module as being installed, unless another station got there since the company was read.
bool claim(Runtime& rt, Module module) {
  bool claimed = false;
  const auto mark = [&](CompanyRecord& company) { claimed = claim_module(company, module); };
  // Both must hold: the record was changed, and claim_module accepted the module as it stood in
  // that record.
  return change_company_record(rt, mark) && claimed;
}

// At most one of the two is set: ready when existing files were kept, options_command when new
// files were created. With neither, install gives the claim up.
struct Outcome {
  bool ready = false;
  std::optional<std::string> options_command;
};

Outcome install(Runtime& rt, Module module, const Extras& extras) {
  const Installation installation = MADDMOD(rt, module);
  release_module_semaphores(rt);
  share_system_files(rt);

  Outcome outcome;
  if (installation == Installation::files_kept) outcome.ready = mark_installed(rt, module);
  if (installation == Installation::files_created && enter_module(rt, module, extras)) {
    outcome.options_command = prepare_start(rt, module, options_item(module, extras), extras);
  }
  if (!outcome.ready && !outcome.options_command) abandon_installation(rt, module);
  return outcome;
}

}  // namespace

// An installer holds the system semaphore, shared at least, from its claim until the module is finished: with
// the suite to itself, a station knows that the installer has gone.
bool forget_abandoned_installation(Runtime& rt, Module module) {
  // The station's own copy of the record is tested first, so the semaphore is tried only for a
  // module marked as being installed.
  if (rt.common.company_rec.flag(module) != module_state::being_installed) return false;
  if (SEMEXCLUSIVE(rt, system_semaphore, rt.common.hand_over.sem_system) != Semaphore::taken) {
    share_system_files(rt);
    return false;
  }
  const bool forgotten = change_company_record(
      rt, [&](CompanyRecord& record) { static_cast<void>(give_up_claim(record, module)); });
  share_system_files(rt);
  return forgotten;
}

bool activate_module(Runtime& rt, Module module, const Extras& extras) {
  if (const std::optional<Message> missing = missing_foundation(rt, module)) {
    rt_message(rt, *missing);
    return false;
  }
  // The question comes first, so that the suite is not held while it waits for an answer.
  if (!wants_module(rt, module) || !have_suite_alone(rt)) return false;

  // Copied before the claim changes the module's mark, since put_back needs the earlier state.
  const CompanyRecord before = rt.common.company_rec;
  if (!claim(rt, module)) {
    share_system_files(rt);
    return rt.common.company_rec.installed(module);
  }
  Outcome outcome;
  try {
    outcome = install(rt, module, extras);
  } catch (...) {
    // Covers errors only; an installation that ends without one has already been given up inside
    // install.
    static_cast<void>(
        change_company_record(rt, [&](CompanyRecord& company) { put_back(company, module, before); }));
    throw;
  }
  if (outcome.options_command) start_program(rt, *outcome.options_command);
  return outcome.ready;
}

}  // namespace qta::menu
