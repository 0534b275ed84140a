/*
 * Edits the default values for new orders on one options screen. The screen works on a draft, and
 * the caller's record changes only after a Yes, so leaving the question discards what was typed.
 */
#include "apps/po/module_options.h"
#include "apps/po/options_screen.h"

namespace qta::po {

bool edit_defaults(Runtime& rt, PoOptionsRecord& options) {
  PoOptionsRecord draft = options;
  // A blank or any other value than Y is shown as N, and is saved as N once the screen is
  // accepted.
  if (draft.cert_compliance_default != 'Y') draft.cert_compliance_default = 'N';
  const OptionsScreen screen{
      "[CM0320L]PURCHASE ORDER DEFAULT VALUES:"
      "[RRM0002]Cert. Of Compliance Default..:"
      "[RM0002L]Confirm To Default...........:"
      "[RM0002L]Default Purchaser............:"
      "[RM0002L]Purchaser's Phone Number.....:"
      "[RM0002L]Freight On Board Default.....:"
      "[RM0002L]Ship Via Default.............:"
      "[RM0002L]Credit Terms Default.........:"
      "[RM0002L]Misc. Cost #1 Description....:"
      "[RM0002L]Misc. Cost #2 Description....:"
      "[RM0002L]Misc. Cost #3 Description....:"
      "[RM0002L]Misc. Cost #4 Description....:<>",
      "{  0}[H]<Y053301088A063330089A073330015A083320016A093315017"
      "A103315018A113315019A123310083A133310083A143310083A153310083",
      {draft.cert_compliance_default, draft.confirm_to_default, draft.default_purchaser,
       draft.purchaser_phone, draft.fob_default, draft.ship_via_default, draft.credit_terms_default,
       draft.misc_cost_descs[0], draft.misc_cost_descs[1], draft.misc_cost_descs[2],
       draft.misc_cost_descs[3]},
      [](FormEditor& form, Input input) {
        form.move_on();
        // Any key but Esc that ends the form leads to the question; after Esc the form goes on.
        return input.key != key::escape;
      }};
  if (!screen.accepted(rt)) return false;
  options = draft;
  return true;
}

}  // namespace qta::po
