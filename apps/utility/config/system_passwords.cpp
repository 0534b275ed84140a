/*
 * Reads the two passwords from the first record of the header file, checks one of them at a prompt
 * and lets the user change both. The check and the screen share one reading routine, so both see a
 * password that was not set as spaces. Changes are made to a copy in memory, which goes back to
 * the file after the user accepts it.
 */
#include "apps/utility/config/system_passwords.h"

#include <algorithm>

#include "apps/common/form_editor.h"
#include "apps/common/password.h"
#include "apps/utility/config/config_files.h"

namespace qta::config {
namespace {

// Left open at the end: ">" closes it for input and "!" for display, so both use the same places
// on the screen.
const std::string fields = "{  80}<M034908201M044908202";

HeaderSlot read_slot(const PlainFile& file) {
  std::optional<HeaderSlot> slot = file.rt_readnum<HeaderSlot>(1);
  if (!slot) file.check(ST_LOCKED, "read");
  // A file in which no password was ever set has zero bytes there, which nobody could type.
  for (Text<8>* password : {&slot->config_password, &slot->utilities_password}) {
    std::replace(password->span().begin(), password->span().end(), '\0', ' ');
  }
  return *slot;
}

// False when the user cancels.
bool edit(Runtime& rt, HeaderSlot& slot) {
  rt_fkeys(rt, "8 F8 - CANCEL|0 F10 - DONE ");
  FormEditor form(rt, fields + ">", {slot.config_password, slot.utilities_password});
  for (;; form.move_on()) {
    const Key key = form.run().key;
    if (key == key::f8 || key == key::f10) return key == key::f10;
  }
}

}  // namespace

bool knows_configuration_password(Runtime& rt) {
  const HeaderSlot slot = read_slot(OPENCFGFILES(rt, Purpose::passwords).header_slot);
  const PasswordPrompt prompt{"080306010843<>", "[W08M0102ZH]ENTER CONFIGURATION PASSWORD:[H]<I003208203>",
                              coded(11), coded(12)};
  // A blank password means that none is set, so the prompt is skipped and the answer is true.
  return slot.config_password.blank() ||
         ask_password(rt, prompt, slot.config_password.view()) == Password::accepted;
}

void SYSPASSWORDS(Runtime& rt) {
  const PlainFile file = OPENCFGFILES(rt, Purpose::passwords).header_slot;
  HeaderSlot slot = read_slot(file);
  rt_show(
      rt,
      "[M0101KLM0322KL]Configuration Password...:[RM0026]Utilities Password...:[RRM0030]Accept (Y/N)...:<>");
  rt_show(rt, fields + "!", slot.config_password, slot.utilities_password);
  for (;;) {
    const Answer accept = rt_inputyn(rt, "[H]<Y064701221>", true);
    if (accept.yes()) break;
    // No opens the form, and F10 there leads back to this question. F8, or leaving the question
    // itself, returns with the file untouched.
    if (!accept.no() || !edit(rt, slot)) return;
  }
  file.rt_writenum(1, slot);
  file.sync();
}

}  // namespace qta::config
