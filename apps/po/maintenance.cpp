/*
 * Runs the menu item held in the common block, either the purge or the options, and resets an
 * unfinished installation on a hang-up.
 */
#include "apps/po/maintenance.h"

#include "apps/po/installation.h"
#include "apps/po/po_menu.h"

namespace qta::po {
namespace {

Key run_item(Runtime& rt) {
  rt.common.msg_file = "POERROR";
  rt_sethelp(rt, "POHELP");
  const int option = rt.common.menu_option;
  // Without this check, any option but the purge would run POOPTS below.
  if (option != purge_option && option != options_option) abandon_item(rt, coded(1));
  const Purchasing module = open_module(rt);
  return option == purge_option ? POPURGE(module) : POOPTS(module);
}

}  // namespace

void POKEEP(Runtime& rt) {
  const auto program = [&] {
    run_module_program(
        rt, [&] { return run_item(rt); }, [&](ItemEnd end) { PGMSWITCH(rt, end); });
  };
  reset_on_hang_up(program, [&] { reset_unfinished_installation(rt); });
}

}  // namespace qta::po
