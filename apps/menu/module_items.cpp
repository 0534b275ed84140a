/*
 * Builds the item texts of the modules' menus and turns a choice among them into the command to
 * run. A choice is only a position, and items are appended according to what is installed, so
 * items_of and program_of must be given the same Extras for the position to mean the same item.
 * Most program names are put together from the module's code, a piece for the group, sometimes a 1
 * or 2, and ".RTM".
 */
#include "apps/menu/module_items.h"

#include "apps/common/program_switch.h"
#include "apps/menu/item_texts.h"

namespace qta::menu {
namespace {

// The first digit that the module's other items leave free.
char import_key(Module module) {
  switch (module) {
    case Module::ap: return '4';
    case Module::pr: return '3';
    case Module::jc: return '9';
    default: return '2';
  }
}

std::string data_query_item(Module module) {
  switch (module) {
    case Module::ap: return "3 - Run KVX Procedures";
    case Module::in: return "1 - Run KVX Stored Procedures";
    case Module::jc: return "8 - Run KVX Procedures";
    default: return "1 - Run KVX Procedures";
  }
}

// A group that is too large for one program is split between "...1.RTM" and "...2.RTM".
std::string half(bool first) { return first ? "1" : "2"; }

std::string maintenance_piece(Module module, int option, const Extras& extras) {
  if (module == Module::in) {
    if (!extras.split_inventory_maintenance) return "KEEP";
    // Items 1 and 3 are in the first half, or 1 and 5 with point of sale, where the items are
    // numbered differently.
    return "KEEP" + half(option == 1 || option == (extras.point_of_sale ? 5 : 3));
  }
  // The last maintenance item is alone in KEEP2; the others are in KEEP1.
  if (module == Module::ar) return "KEEP" + half(option != options_item(module, extras).option);
  return "KEEP";
}

std::string processing_piece(Module module, int option) {
  switch (module) {
    case Module::pr:
    case Module::ap:
    case Module::jc: return "WORK" + half(option <= 4);
    case Module::po: return "WORK" + half(option <= 3);
    // Here only item 3 is in the first half, whereas the cases above split at a number: item 5 of
    // payroll gives WORK2.
    case Module::si: return "WORK" + half(option == 3);
    default: return "WORK";
  }
}

std::string report_piece(Module module, int option) {
  switch (module) {
    case Module::pr:
    case Module::fa: return "SHOW" + half(option <= 4);
    case Module::jc: return "SHOW" + half(option <= 6);
    default: return "SHOW";
  }
}

std::string list_piece(Module module, int option) {
  if (module == Module::ut) return "STEP" + half(option <= 4);
  return module == Module::jc ? "LIST" : "STEPS";
}

std::string kind_piece(Module module, Choice choice, const Extras& extras) {
  switch (choice.group) {
    case group::maintenance: return maintenance_piece(module, choice.option, extras);
    case group::processing: return processing_piece(module, choice.option);
    case group::reports: return report_piece(module, choice.option);
    default: return list_piece(module, choice.option);
  }
}

}  // namespace

// Point of sale may change the items, but the number of groups is taken to be the same with or
// without it.
int group_count(Module module) { return static_cast<int>(item_texts(module, false).size()); }

std::vector<std::string> items_of(Module module, int group, const Extras& extras) {
  std::vector<std::string> items;
  if (module == Module::ao) {
    for (const AddOnRecord& add_on : extras.listed_add_ons()) items.push_back(plain(add_on.menu_item()));
    return items;
  }

  // Groups count from 1 and the texts from 0; at() throws for a group that the module lacks.
  items = item_texts(module, extras.point_of_sale).at(group - 1);
  // program_of recognises the import item by its being last in this group, so nothing may be
  // appended after it.
  if (group == group::processing && extras.imports_into(module)) {
    items.push_back(import_key(module) + std::string(" - Import From Additional Modules"));
  }
  if (module == Module::ut) {
    if (extras.add_on_file_exists) items.push_back("U - Deinstall An Additional Module");
  } else if (group == group_count(module) && extras.data_query) {
    items.push_back(data_query_item(module));
  }
  for (std::string& item : items) item = " " + item + " ";
  return items;
}

// The number of items is also the position of the last one, so the options item must remain at the
// end of the maintenance group.
Choice options_item(Module module, const Extras& extras) {
  return {group::maintenance, static_cast<int>(items_of(module, group::maintenance, extras).size())};
}

std::string program_of(Module module, Choice choice, const Extras& extras) {
  // The list is sorted afresh in the same order as for the menu, so option 1 is its first entry.
  if (module == Module::ao) return trimmed(extras.listed_add_ons().at(choice.option - 1).addon_program);
  const bool is_import = choice.group == group::processing && extras.imports_into(module) &&
                         choice.option == static_cast<int>(items_of(module, choice.group, extras).size());
  return is_import ? import_program : code_of(module) + kind_piece(module, choice, extras) + ".RTM";
}

}  // namespace qta::menu
