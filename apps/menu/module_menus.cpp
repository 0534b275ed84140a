/*
 * Shows a module's menus and returns the group and option that the user picks. Modules that keep
 * data have two levels: a menu of groups, and over it the items of one group. Esc among the items
 * goes back to the groups, while Esc among the groups, or Shift-F10 on either level, leaves the
 * module. The utilities and the additional modules have a single menu, for which the group is
 * fixed.
 */
#include "apps/menu/module_menus.h"

#include <array>

#include "runtime/list_menu.h"

namespace qta::menu {
namespace {

struct GroupNames {
  const char* item;
  const char* title;
};

// In the order of the group numbers, so that group - 1 finds the entry.
constexpr std::array<GroupNames, 4> group_names = {{
    {" M - Maintenance Programs ", " Maintenance Menu "},
    {" P - Processing Programs ", " Processing Menu "},
    {" R - Report Programs ", " Reports Menu "},
    {" L - File List Programs ", " File List Menu "},
}};

MenuDefinition group_definition(Module module, int group, const Extras& extras) {
  if (module == Module::ut) return "02Y000310418176101@@< Utilities Main Menu >";
  if (module == Module::ao) return "02Y000310418176301@@< Additional Modules Menu >";
  MenuDefinition definition = "{   *0}03Y000310735207801@@<>";
  if (module == Module::ap) definition.top = 6;
  if (module == Module::in && extras.point_of_sale) definition.top = 5;
  definition.title = " " + module_title(module) + group_names.at(group - 1).title;
  return definition;
}

// An item's number, Esc or Shift-F10.
int choose_option(Runtime& rt, Module module, Choice start, const Extras& extras) {
  MenuItems items = items_of(module, start.group, extras);
  // With no add-on to list, for example, the additional-modules menu counts as left at once and is
  // not drawn.
  if (items.empty()) return list_result::escape;
  MenuDefinition definition = group_definition(module, start.group, extras);
  definition.hot_keys = hot_keys_of(items);
  // An option of 0 means no particular item. A remembered one may also lie past the end when the
  // menu has become shorter.
  if (start.option >= 1 && start.option <= static_cast<int>(items.size()))
    definition.start_item = start.option;
  for (std::string& item : items) item += "<100>";

  ListMenu menu(rt, definition, items);
  // Other keys that end choose() are ignored, and the menu asks again.
  for (;;) {
    const int choice = menu.choose();
    if (menu.is_item(choice) || choice == list_result::escape || choice == key::shift_f10) return choice;
  }
}

bool is_exit(int choice) { return choice == list_result::escape || choice == key::shift_f10; }

std::optional<Choice> choose_in_groups(Runtime& rt, Module module, const Extras& extras, Choice start) {
  MenuItems items;
  for (int group = 0; group < group_count(module); ++group)
    items.push_back(group_names.at(group).item + std::string("<100>"));
  MenuDefinition definition =
      "{   *0}02Y000310101208002@@<<" + module_title(module) + " Program Selections >";
  definition.hot_keys = hot_keys_of(items);
  // The option is dropped together with an unusable group, as it would mean nothing in another
  // one.
  if (start.group < 1 || start.group > group_count(module)) start = {};
  definition.start_item = start.group;

  ListMenu groups(rt, definition, items);
  // Drawn here because a valid start skips choose(). A start of {2, 3} opens the processing items
  // at item 3 straight away; Esc there clears the start, and only then is a group asked for.
  // Picking group 1 next gives {1, 0}.
  groups.draw();
  for (;; start = {}) {
    while (!groups.is_item(start.group)) {
      start.group = groups.choose();
      if (is_exit(start.group)) return std::nullopt;
    }
    const int option = choose_option(rt, module, start, extras);
    if (option == key::shift_f10) return std::nullopt;
    if (option != list_result::escape) return Choice{start.group, option};
  }
}

}  // namespace

std::optional<Choice> choose_item(Runtime& rt, Module module, const Extras& extras, Choice start) {
  if (keeps_data(module)) return choose_in_groups(rt, module, extras, start);
  start.group = module == Module::ut ? group::lists : group::add_ons;
  const int option = choose_option(rt, module, start, extras);
  return is_exit(option) ? std::nullopt : std::optional(Choice{start.group, option});
}

}  // namespace qta::menu
