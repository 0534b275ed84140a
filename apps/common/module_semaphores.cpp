/*
 * Takes, shares and releases the semaphore file that guards a module's data files. GETMODINFO
 * finds the module and its slot for a code, and MODSEMEXCL and MODSEMSHARE then build the file
 * name from data path, module and company. The slot is a reference into the hand-over block, so
 * what the semaphore calls do to it is done to the block itself. Refusals that leave nothing held
 * shared can end the program through leave_module.
 */
#include "apps/common/module_semaphores.h"

#include "apps/common/program_switch.h"
#include "apps/common/semaphores.h"
#include "runtime/frame.h"
#include "runtime/messages.h"

namespace qta {

std::optional<ModuleInfo> GETMODINFO(Runtime& rt, std::string_view code) {
  const std::optional<Module> module = module_with_code(code);
  if (!module || !keeps_data(*module)) return std::nullopt;
  return ModuleInfo{*module, rt.common.hand_over.related(*module), name_of(*module)};
}

bool MODSEMEXCL(Runtime& rt, const std::string& data_path, std::string_view code,
                AfterRefusal after_refusal) {
  const std::optional<ModuleInfo> info = GETMODINFO(rt, code);
  if (!info) return false;
  const std::string file = installation_semaphore(data_path, info->module, rt.common.company_id);
  if (SEMEXCLUSIVE(rt, file, info->slot) == Semaphore::taken) return true;

  // The share is asked for before the message, so that it is held again while the user reads. If
  // it is refused too, leave_module does not return and the message below is not shown.
  if (after_refusal == AfterRefusal::share_again && SEMSHARED(rt, file, info->slot) != Semaphore::taken) {
    leave_module(rt);
  }
  rt_message(rt,
             "Other users are currently running programs which affect " + info->name + "'s data files.  " +
                 "This program requires that all users exit from any module which affects " + info->name +
                 "'s data.",
             prompt_enter_open + "500>");
  return false;
}

void MODSEMSHARE(Runtime& rt, const std::string& data_path, std::string_view code) {
  const std::optional<ModuleInfo> info = GETMODINFO(rt, code);
  if (!info) return;
  const std::string file = installation_semaphore(data_path, info->module, rt.common.company_id);
  if (SEMSHARED(rt, file, info->slot) == Semaphore::taken) return;

  rt_message(rt,
             "A process is now running in the " + info->name +
                 " module that requires that all other users exit from this module. "
                 "As soon as this process is complete, you may return to this module.",
             "03]Press " + enter_symbol + " to return to the menu...<I000001>");
  leave_module(rt);
}

bool follow_related_module(Runtime& rt, Module module, bool affected) {
  SemaphoreSlot& slot = rt.common.hand_over.related(module);
  // Whatever the slot held is let go first in both cases; when the module is not affected, that is
  // all there is to do.
  SEMRELEASE(rt, slot);
  if (!affected) return true;
  const std::string file =
      installation_semaphore(rt.common.company_rec.path(module), module, rt.common.company_id);
  create_semaphore_file(rt, file);
  return SEMSHARED(rt, file, slot) == Semaphore::taken;
}

void leave_module(Runtime& rt) {
  // The block has to be filled in before rt_putblock, since rt_chain ends the program. The module
  // code stays as it is, whereas go_home blanks it.
  rt.common.hand_over.entry_flag = '0';
  rt.common.hand_over.menu_option = "00";
  rt_putblock(rt);
  rt_chain(rt, menu_program);
}

}  // namespace qta
