/*
 * Runs the configuration program from its setup to F10. Without the password it returns before the
 * menu is shown; otherwise it offers the two kinds of maintenance in a loop.
 */
#include "apps/utility/config/configuration_program.h"

#include "apps/common/terminal.h"
#include "apps/utility/config/heading.h"
#include "apps/utility/config/system_passwords.h"
#include "apps/utility/config/type_maintenance.h"
#include "records/configuration.h"
#include "runtime/colours.h"
#include "runtime/list_menu.h"
#include "runtime/screens.h"

namespace qta::config {
namespace {

// Unlike the main menu, this program takes the variable's whole value as it stands.
void use_terminal_colours(Runtime& rt) {
  const std::string entry = configuration_entry(rt);
  // Without an '=' find gives npos, and npos + 1 wraps round to 0, so the whole entry is taken:
  // "X=C1" and "C1" both give "C1".
  const std::string type = slice(entry, entry.find('=') + 1);
  if (!type.empty()) rt_usecolors(rt, type);
}

}  // namespace

void CFGMAIN(Runtime& rt) {
  rt.common.msg_file = "MENUERR.MSG";
  rt_sethelp(rt, "MENU");
  // Has to come before repaint, which draws in the colours then in force.
  use_terminal_colours(rt);
  repaint(rt);
  if (!knows_configuration_password(rt)) return;

  char monitor_type = ConfigTypeRecord::colour;
  for (;;) {
    rt_show(rt, "[M0101K]<>");
    rt_fkeys(rt, "0 F10 - DOS ");
    const int choice =
        choose_from(rt, "{   0}01Y00031042107590102CP<< Select Program Option >",
                    {" C - Maintain Configuration Types <200>", " P - Maintain System Passwords    <200>"});
    if (choice == key::f10) return;
    if (choice == 1) maintain_types(rt, monitor_type);
    if (choice == 2) SYSPASSWORDS(rt);
  }
}

}  // namespace qta::config
