/*
 * Prepares one run of the options maintenance and hands it to the common program frame. The start
 * check and the check of the maintenance group come before the options files are opened, so a
 * refused run does not open them.
 */
#include "apps/ar/options/options_program.h"

#include "apps/ar/library/ar_menu.h"
#include "apps/ar/options/options_menu.h"
#include "apps/common/add_ons.h"
#include "apps/common/installation.h"
#include "runtime/frame.h"

namespace qta::ar {
namespace {

Key run_item(ArSharedBlock& shared) {
  Runtime& rt = shared.rt;
  rt.common.msg_file = "ARERROR";
  rt_sethelp(rt, "ARHELP");
  rt_fkeys(rt, fkey_line);
  if (!rt_startcheck(rt)) throw ItemAbandoned{};
  shared.pos_enabled = POSSETUP(rt);
  if (!shared.runs(maintenance_group, shared.menu_options().options))
    abandon_item(rt, " The program selected does not exist.");
  return AROPTIONS(shared, OPENAROPTIONS(shared));
}

}  // namespace

void ARKEEP2(Runtime& rt) {
  // Declared outside the lambdas, which capture it by reference and both need it.
  ArSharedBlock shared{rt};
  const auto program = [&] {
    run_module_program(
        rt, [&] { return run_item(shared); }, [&](ItemEnd end) { PGMSWITCH(shared, end); });
  };
  reset_on_hang_up(program, [&] { reset_unfinished_installation(rt); });
}

}  // namespace qta::ar
