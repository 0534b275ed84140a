/*
 * Runs the ledger function that the menu option names, with the screen, help and messages set up
 * first. When a function ends, PGMSWITCH decides where to go next.
 */
#include "apps/gl/functions.h"

#include <array>

#include "apps/gl/gl_menu.h"
#include "runtime/frame.h"

namespace qta::gl {
namespace {

// In the order of the menu's options.
constexpr std::array functions = {GLQUERY, GLENTRY, GLDELETE, GLEDIT, GLCONS, GLJOURN, GLCLOSE};

Key run_function(Runtime& rt) {
  rt.common.msg_file = "GLERROR";
  rt_sethelp(rt, "GLHELP");
  rt_fkeys(rt, fkey_line + "|0 F10 - Menu");
  rt_show(rt, "[M0101C]<>");
  rt_show(rt, "[W06M0109]    <>");
  if (!rt_startcheck(rt)) throw ItemAbandoned{};

  const int option = rt.common.menu_option;
  if (option < 1 || option > std::ssize(functions)) abandon_item(rt, coded(1));
  // Options count from 1, so option 2 runs GLENTRY.
  return functions[option - 1](GLSTART(rt));
}

}  // namespace

void GLWORK(Runtime& rt) {
  run_module_program(
      rt, [&] { return run_function(rt); }, [&](ItemEnd end) { PGMSWITCH(rt, end); });
}

}  // namespace qta::gl
