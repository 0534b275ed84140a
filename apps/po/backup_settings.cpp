/*
 * Lets the user edit the automatic backup letters on a working copy, checks each field as it is
 * left, and stores the copy in the options record only when the screen is accepted.
 */
#include "apps/po/common_routines.h"
#include "apps/po/module_options.h"
#include "apps/po/options_screen.h"
#include "runtime/messages.h"

namespace qta::po {

bool edit_backup_settings(Runtime& rt, PoOptionsRecord& options) {
  Text<PoOptionsRecord::backup_item_count> settings(options.backup_settings);
  const OptionsScreen screen{
      "[CM0320L]AUTOMATIC FILE BACKUP:"
      "[RRM0020]Maintain P/O Options..........:"
      "[RM0020L]Enter/Change Purchase Orders..:"
      "[RM0020L]Enter Receipts................:"
      "[RM0020L]Update Inventory..............:"
      "[RM0020L]Enter A/P Invoices............:"
      "[RM0020L]Purge Closed Purchase Orders..:<>",
      "{!  0}[H]<C055201020C065201020C075201020C085201020C095201020C105201020",
      {settings[0], settings[1], settings[2], settings[3], settings[4], settings[5]},
      [&](FormEditor& form, Input input) {
        // Fields count from 1 and the settings from 0, so leaving field 3 checks settings[2]
        // alone. A letter other than R, O or N keeps the user on the field, even after F10.
        if (HASBADCHAR(settings.view().substr(input.field - 1), "RON", 1)) {
          rt_message(rt, coded(53));
          return false;
        }
        // A step moves to the next or previous field; F10 or any other key goes to the question.
        if (!steps(input)) return true;
        form.move_on();
        return false;
      }};
  if (!screen.accepted(rt)) return false;
  options.backup_settings = settings.view();
  return true;
}

}  // namespace qta::po
