/*
 * Draws the program's heading, with repaint taking up the colours before anything is drawn in
 * them.
 */
#include "apps/utility/config/heading.h"

#include "runtime/frame.h"
#include "runtime/screens.h"

namespace qta::config {

void CFGTITLE(Runtime& rt) {
  rt_show(rt, "[W06M0101H]TERM " + blanks(14) + "[M0120]" + centred("Quernvale Tallyvane Accounting ", 40) +
                  "[M0000Z]<>");
  rt_show(rt, "[W06M0227H]" + centred("Configuration Setup Program", 27) + "<>");
}

// The subject is padded to the same 40 columns as the name, so a short one still covers it.
void show_subject(Runtime& rt, const std::string& subject) {
  rt_show(rt, "[W06M0120H]" + centred(subject, 40) + "<>");
}

void repaint(Runtime& rt) {
  take_up_colours(rt);
  CFGTITLE(rt);
}

}  // namespace qta::config
