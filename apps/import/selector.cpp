/*
 * Lets the user pick an additional module and starts its import program. select_import loops over
 * three steps: build the list from ADDONS.DAT, let the user choose, then find the loader in
 * IMPORT.PAR and chain to it. Details for the next program travel in the hand-over block, which
 * must be filled and put before the chain. A step that fails with a message leads back to the
 * list, while F10 or Shift-F10 ends the loop and BACKTOMENU takes over.
 */
#include "apps/import/selector.h"

#include <algorithm>

#include "apps/common/add_ons.h"
#include "apps/import/import_frame.h"
#include "runtime/disks.h"
#include "runtime/frame.h"
#include "runtime/plain_table.h"

namespace qta::imports {
namespace {

// As many as the screen has rows for.
constexpr std::size_t most_add_ons = 15;

// Keeps the record's place in ADDONS.DAT, counted from 1, because sorting the list loses it and
// the import program is handed that number.
struct ListedAddOn : AddOnRecord {
  std::int16_t record_number = 0;

  std::string name() const { return trimmed(addon_name); }
};

// Shift-F10 and F10 differ only in what is handed over: the first clears the module and menu
// option, the second leaves them as they are. The key is the one CHOOSEADDON stored in last_key.
[[noreturn]] void BACKTOMENU(Runtime& rt) {
  rt_show(rt, "[CM0201L]Program Loading...Please Wait<>");
  const bool home = rt.common.last_key == key::shift_f10;
  HandOverBlock& block = rt.common.hand_over;
  block.entry_flag = home ? '0' : '1';
  if (home) {
    block.module_code = "";
    block.menu_option = "00";
  }
  block.addon_recno = "";
  block.addon_code = "";
  block.addon_flag = home ? '0' : '2';
  rt_putblock(rt);
  rt_chain(rt, menu_program);
}

// Abandons the item when the file is missing or unreadable, so the caller gets a list without
// having to check for failure.
std::vector<AddOnRecord> read_add_ons(Runtime& rt) {
  if (!rt_exists(rt, add_on_file_name)) {
    abandon_item(rt, "The Import program cannot find the file named ADDONS.DAT in the program directory " +
                         rt_curpath(rt) + ".\r\rThis file must exist before the Import program can run!");
  }
  const auto records = read_records<AddOnRecord>(rt, add_on_file_name);
  if (!records) abandon_item(rt, "Cannot open Additional Modules List file.");
  return *records;
}

std::vector<ListedAddOn> LOADADDONS(Runtime& rt) {
  const std::optional<Module> module = module_with_code(rt.common.module_code);
  std::vector<ListedAddOn> list;
  std::int16_t number = 0;
  for (const AddOnRecord& record : read_add_ons(rt)) {
    // Counts skipped records too. If only the first and third records deliver, they are numbered 1
    // and 3.
    ++number;
    // For a module that keeps data the record must deliver to that very module. For others, and
    // for an unknown module code, an add-on with status 'Y' is enough.
    const bool delivers = module && keeps_data(*module) ? record.delivers_to(*module) : record.status == 'Y';
    if (delivers) list.push_back({record, number});
  }
  if (list.empty())
    abandon_item(rt, "There are no additional modules installed from which to import data to this module.");

  // Stable, so add-ons with equal codes stay in file order.
  std::stable_sort(list.begin(), list.end(), [](const ListedAddOn& first, const ListedAddOn& second) {
    return first.addon_code.view() < second.addon_code.view();
  });
  if (list.size() > most_add_ons) {
    rt_notice(rt, std::to_string(list.size()) +
                      " additional modules deliver data to this module.  Only the " + "first " +
                      std::to_string(most_add_ons) + " can be listed.");
    // The cut follows the sort, so it is the highest codes that drop out.
    list.resize(most_add_ons);
  }
  return list;
}

// Nothing for F10 and Shift-F10.
std::optional<ListedAddOn> CHOOSEADDON(Runtime& rt, const std::vector<ListedAddOn>& list) {
  rt_show(rt, "[C]<>");
  rt_fkeys(rt, "0 F10 - Menu ");
  MenuItems items;
  // Items are added in list order, since the choice is turned back into a list index below.
  for (const ListedAddOn& add_on : list) items.push_back(plain(add_on.menu_item()) + "<006>");
  MenuDefinition definition = "{  0*0}01Y000310516&&6401@@<< Select Additional Module To Import From >";
  definition.fit_height(items.size());
  definition.hot_keys = hot_keys_of(items);

  ListMenu menu(rt, definition, items);
  for (;;) {
    const int choice = menu.choose();
    if (choice == key::f10 || choice == key::shift_f10) {
      // Stored for BACKTOMENU, which runs after the loop has ended.
      rt.common.last_key = choice;
      return std::nullopt;
    }
    if (!menu.is_item(choice)) continue;
    // Choices count from 1 and the list from 0; is_item has already turned away anything else.
    const ListedAddOn& add_on = list[choice - 1];
    if (ADDONINSTALLED(rt, add_on.addon_code)) return add_on;
    // The loop then shows the same menu again.
    rt_message(rt, add_on.name() + " is not installed for company " + rt.common.company_id + ".");
  }
}

// A missing or unreadable file abandons the item, but a missing entry for this one add-on only
// gives a message and sends the user back to choose another.
std::optional<ImportParamRecord> READIMPORTPAR(Runtime& rt, const ListedAddOn& add_on) {
  const auto records = read_records<ImportParamRecord>(rt, import_parameter_file_name);
  if (records.error() == DosError::file_not_found) {
    abandon_item(rt,
                 "Cannot find the file named IMPORT.PAR in this directory.\r\r"
                 "This file is necessary to import data from the additional modules.");
  }
  if (!records) abandon_item(rt, "Cannot open the Import Parameter file.");
  if (auto parameters = parameters_of(*records, add_on.addon_code, rt.common.module_code)) return parameters;
  rt_message(rt,
             "The import record for " + add_on.name() +
                 " cannot be found in the file named IMPORT.PAR.  This information is necessary to import "
                 "data from this additional module.");
  return std::nullopt;
}

// Returns only when the program is missing.
void RUNIMPORTER(Runtime& rt, const ImportParamRecord& parameters, const ListedAddOn& add_on) {
  const std::string rule(4, '\xCD');
  const std::string title = rule + " Import Data From " + plain(add_on.name()) + " " + rule;
  rt_show(rt, "[CM0101H]" + centred(title, screen_columns) + "<>");

  const std::string loader = trimmed(parameters.loader_name);
  // A blank loader name counts as a missing program and is never chained to.
  if (!loader.empty() && rt_exists(rt, loader)) {
    Int16 record_number;
    record_number = add_on.record_number;
    HandOverBlock& block = rt.common.hand_over;
    block.addon_recno = bytes_of(record_number);
    block.addon_code = parameters.addon_code;
    block.addon_flag = parameters.addon_flag;
    rt_putblock(rt);
    rt_chain(rt, loader);
  }
  rt_message(rt, "Cannot locate the supplemental import program for " + add_on.name() +
                     ".\r\rThe program named " + loader +
                     " must exist before data can be imported from this additional module.");
}

void select_import(Runtime& rt) {
  rt_show(rt, "[C]<>");
  rt_show(rt, "[W06M0101H]IMPORT       [M0122]   Import From Additional Modules  <>");
  // The list is read afresh on each pass.
  while (const std::optional<ListedAddOn> add_on = CHOOSEADDON(rt, LOADADDONS(rt))) {
    rt_fkeys(rt, "0 F10 - Done ");
    if (const auto parameters = READIMPORTPAR(rt, *add_on)) RUNIMPORTER(rt, *parameters, *add_on);
  }
}

}  // namespace

int run_selector(Station& station) { return run_import(station, select_import, BACKTOMENU); }

}  // namespace qta::imports
