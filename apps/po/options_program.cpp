/*
 * Runs the options item: a password, then a menu that comes back until the user leaves it, and
 * last a check whether the inventory interface was switched. One OptionsEditor serves the whole
 * item, so the menu's choices share its two copies of the record, and a completed choice is
 * written at once. During the installation, leaving the menu leads to conclude_installation, and
 * the menu returns for as long as that answers false.
 */
#include "apps/common/file_change.h"
#include "apps/common/module_semaphores.h"
#include "apps/common/password.h"
#include "apps/common/program_switch.h"
#include "apps/po/installation.h"
#include "apps/po/maintenance.h"
#include "apps/po/module_options.h"
#include "apps/po/printer_assignments.h"

namespace qta::po {
namespace {

Password ask_for_password(const Purchasing& module) {
  const PasswordPrompt prompt{"080305010730<>",
                              "[W08M0301ZH]ENTER PASSWORD:[H]<I{  0*0}001708022>",
                              coded(3),
                              coded(4),
                              prompt_enter_open + "023>",
                              false};
  rt_fkeys(module.rt, "0 F10 - Menu");
  const Password result = ask_controller_password(module.rt, prompt, module.options.controller_password);
  rt_fkeys(module.rt, "0 F10 - Done");
  return result;
}

class OptionsMenu {
 public:
  explicit OptionsMenu(Runtime& rt) : rt_(rt) {
    items_ = {" O - Set Module Options      <001>", " P - Set Printer Assignments <001>"};
    if (rt.common.mode_letter != 'M') items_.insert(items_.begin() + 1, " B - Automatic File Backup   <001>");
    // Built after the insertion, because choose() turns an item's number into its letter by
    // position: P is item 3 with the backup item and item 2 without it.
    definition_.hot_keys = hot_keys_of(items_);
    definition_.fit_height(items_.size());
  }

  // The item's letter. Nothing for F10 and Shift-F10.
  std::optional<char> choose() {
    rt_show(rt_, "[M0101KL]<>");
    rt_fkeys(rt_, "0 F10 - Menu");
    ListMenu menu(rt_, definition_, items_);
    int choice = 0;
    while (!menu.is_item(choice) && choice != key::f10 && choice != key::shift_f10) choice = menu.choose();
    rt_fkeys(rt_, "0 F10 - Done");
    if (!menu.is_item(choice)) return std::nullopt;
    definition_.start_item = choice;
    return definition_.hot_keys[choice - 1];
  }

 private:
  Runtime& rt_;
  MenuDefinition definition_ = "{  0*0}03Y01032032411560103OBP<< Program Options >";
  MenuItems items_;
};

// The options as the file has them, and as the user has accepted them so far.
class OptionsEditor {
 public:
  explicit OptionsEditor(const Purchasing& module)
      : module_(module), stored_(module.options), accepted_(module.options) {}

  const PoOptionsRecord& stored() const { return stored_; }

  void set_module_options() {
    // Leaving the defaults goes back to the first screen, and only leaving that one ends without a
    // write. What was accepted by then stays in accepted_ and is offered when the item is chosen
    // again.
    do {
      if (!edit_module_options(module_, accepted_)) return;
      module_.rt.common.module_flag = accepted_.use_menus;
    } while (!edit_defaults(module_.rt, accepted_));
    // set_backups may have changed stored_ since accepted_ was copied from it. Without this line
    // the old backup settings would go back to the file.
    accepted_.backup_settings = stored_.backup_settings;
    stored_ = accepted_;
    write();
  }

  void set_backups() {
    // This edits stored_ and not accepted_, so module options that were accepted but not yet saved
    // do not reach the file along with the backup settings.
    if (edit_backup_settings(module_.rt, stored_)) write();
  }

 private:
  void write() const {
    const Table<PoOptionsRecord>& file = module_.options_file;
    const std::optional<KeyEntry> key = file.find_key(stored_.module_code);
    if (!key) abandon_item(module_.rt, "P/O options record " + txt_not_found);
    FileChange::make(module_.rt,
                     [&](FileChange& change) { change.rewrite(file, key->position, bytes_of(stored_)); });
  }

  const Purchasing& module_;
  PoOptionsRecord stored_;
  PoOptionsRecord accepted_;
};

// A station shares the inventory module for as long as its orders can change the stock.
void follow_inventory_interface(Runtime& rt, bool interfaced) {
  if (follow_related_module(rt, Module::in, interfaced)) return;
  rt_message(
      rt,
      "Since you have chosen to interface with Inventory, Purchase Order now affects Inventory's data "
      "files.  A process is now running in the Inventory module that requires that all other users exit "
      "from any module which may affect its data files.",
      "03]Press " + enter_symbol + " to return to the QTVX main menu...<I000001>");
  rt_show(rt, program_loading);
  leave_module(rt);
}

}  // namespace

Key POOPTS(const Purchasing& module) {
  Runtime& rt = module.rt;
  // A refused password ends the item with the last key, even while installing. Any other failure
  // cancels a running installation, and the Shift-F10 returned then is the key that PGMSWITCH
  // takes as going home.
  if (const Password password = ask_for_password(module); password != Password::accepted) {
    if (password == Password::refused || !being_installed(rt, Module::po)) return rt.common.last_key;
    cancel_installation(rt, Module::po);
    return key::shift_f10;
  }

  OptionsMenu menu(rt);
  OptionsEditor editor(module);
  for (;;) {
    const std::optional<char> item = menu.choose();
    if (item == 'O') editor.set_module_options();
    if (item == 'B') editor.set_backups();
    // The user has already been told that the record is gone, so no message is added here.
    if (item == 'P' && !assign_printers(module)) throw ItemAbandoned{};
    if (item) continue;
    if (!being_installed(rt, Module::po)) break;
    if (conclude_installation(module)) return key::shift_f10;
  }

  const bool interfaced = editor.stored().inventory_interface == 'Y';
  // module.options still holds the values from the opening, so only the net change counts: N,
  // saved as Y and then as N again, calls nothing.
  if (interfaced != (module.options.inventory_interface == 'Y')) follow_inventory_interface(rt, interfaced);
  return rt.common.last_key;
}

}  // namespace qta::po
