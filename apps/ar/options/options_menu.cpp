/*
 * Runs the options maintenance: it asks for the controller password, offers the menu until the
 * user leaves, and then settles what the visit changed. During an installation, leaving the menu
 * leads to the question whether to create the data files, and an installation still unfinished at
 * the end is undone. Otherwise the station's hold on the general ledger is adjusted if the posting
 * option has changed.
 */
#include "apps/ar/options/options_menu.h"

#include "apps/ar/options/installation.h"
#include "apps/ar/options/options_editing.h"
#include "apps/ar/options/printer_assignments.h"
#include "apps/common/installation.h"
#include "apps/common/module_semaphores.h"
#include "apps/common/password.h"
#include "runtime/frame.h"
#include "runtime/list_menu.h"

namespace qta::ar {
namespace {

constexpr int module_options_item = 1;
constexpr int printers_item = 2;
constexpr int ledger_in_use = 90;

bool knows_password(const ArSharedBlock& shared) {
  const PasswordPrompt prompt{.window = "080305010730<>",
                              .field = "[W08M0301ZH]ENTER PASSWORD:[H]<I{   0}001708142>",
                              .wrong = coded(48),
                              .refused = coded(49),
                              .backwards_leaves = false};
  // The password compared is the one in the shared options, so a newly saved one counts from the
  // next visit.
  return ask_controller_password(shared.rt, prompt, shared.ar_options.controller_password) ==
         Password::accepted;
}

int choose_item(Runtime& rt) {
  const bool installing = being_installed(rt, Module::ar);
  rt_show(rt, "[M0101KL]<>");
  // While the module is being installed, the line that offers F10 for the menu is left out.
  if (!installing) rt_fkeys(rt, "0 F10 - Menu ");
  const int choice = choose_from(
      rt, std::string(installing ? "{   0}" : "{  0*0}") + "03Y00032032409560102OP<< Program Options >",
      {" O - Set Module Options <205>", " P - Set Printer Assignments <205>"});
  rt_fkeys(rt, fkey_line);
  return choice;
}

// Until the user leaves, with that key as the answer.
Key run_menu(ArSharedBlock& shared, const OptionsFiles& files) {
  Runtime& rt = shared.rt;
  for (;;) {
    const int choice = choose_item(rt);
    if (choice == module_options_item) edit_options(shared, files.options);
    if (choice == printers_item) PRINTERASSIGN(shared, files.printers);
    // Any other choice, including an item just carried out, shows the menu again.
    if (choice != key::f10 && choice != key::shift_f10) continue;
    if (rt.common.company_rec.installed(Module::ar)) return choice;

    const Answer create = ask_to_create_files(rt);
    if (create.yes()) CREATEARFILES(rt, shared.ar_options.file_generation.str());
    // If the question itself was not accepted, the user returns to the menu. An accepted No leaves
    // with the module still being installed, and AROPTIONS then undoes the installation.
    if (create.accepted()) return key::shift_f10;
  }
}

// A station in a module that posts to the ledger holds the ledger's semaphore.
void follow_ledger_posting(Runtime& rt, bool posts) {
  // Posting counts only if the ledger is installed too; without it the station is treated as one
  // that does not post.
  if (follow_related_module(rt, Module::gl, posts && rt.common.company_rec.installed(Module::gl))) return;
  rt_message(rt, coded(ledger_in_use),
             "03]Press " + enter_symbol + " to return to the Q.T.A. main menu...<I000001500>");
  leave_module(rt);
}

}  // namespace

Key AROPTIONS(ArSharedBlock& shared, const OptionsFiles& files) {
  Runtime& rt = shared.rt;
  rt_sethelp(rt, "AROPTS");
  rt_show(rt, "[M0101CL]<>");
  // Remembered before the menu runs, because saving replaces shared.ar_options.
  const bool posted_to_ledger = shared.ar_options.post_to_gl == 'Y';

  const Key last_key = knows_password(shared) ? run_menu(shared, files) : key::f10;
  // Also reached when the password was not given, since the menu is then skipped.
  if (being_installed(rt, Module::ar)) {
    UNDOINSTALL(rt);
    return key::shift_f10;
  }
  rt.common.gl_generation = shared.ar_options.file_generation;
  const bool posts_to_ledger = shared.ar_options.post_to_gl == 'Y';
  // The semaphore is touched only when the answer has changed, not at each visit.
  if (posts_to_ledger != posted_to_ledger) follow_ledger_posting(rt, posts_to_ledger);
  return last_key;
}

}  // namespace qta::ar
