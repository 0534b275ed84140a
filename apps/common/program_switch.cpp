/*
 * Drives a module program from item to item and hands over to the next program. run_module_program
 * alternates between the item and the program's own switch, which gets the item's outcome as an
 * ItemEnd. ProgramItems builds the sorted list that select_program shows, and the choice goes into
 * both the common block and the hand-over block. The ways out are leave_to and go_home, which
 * write or close what they must before chaining.
 */
#include "apps/common/program_switch.h"

#include <algorithm>

#include "runtime/disks.h"
#include "runtime/file_table.h"
#include "runtime/frame.h"

namespace qta {
namespace {

ItemEnd run_one_item(Runtime& rt, const std::function<Key()>& run_item) {
  // Starts as failed and is replaced only after both the item and rt_closeall have finished, so an
  // error in either one leaves it failed with key 0.
  ItemEnd end{.failed = true};
  try {
    trap_errors(rt, [&] {
      const Key key = run_item();
      rt_closeall(rt);
      end = {key, false};
    });
  } catch (const ItemAbandoned&) {
    // The user has seen the message.
  }
  return end;
}

}  // namespace

void abandon_item(Runtime& rt, const Message& message, std::string_view prompt) {
  rt_message(rt, message, prompt);
  throw ItemAbandoned{};
}

void run_module_program(Runtime& rt, const std::function<Key()>& run_item,
                        const std::function<void(ItemEnd)>& PGMSWITCH) {
  rt_startup(rt);
  keep_heading_window(rt);
  for (;;) {
    const ItemEnd end = run_one_item(rt, run_item);
    // A switch that returns normally starts another round. One that fails has settled no next
    // step, so the program goes to the main menu instead of running the same item again.
    if (!trap_errors(rt, [&] { PGMSWITCH(end); })) go_home(rt);
  }
}

void leave_to(Runtime& rt, std::string next_program) {
  rt_closeall(rt);
  rt_show(rt, program_loading);
  while (!rt_exists(rt, next_program)) {
    // A missing menu program ends the system here; without this test the loop would go on
    // replacing the menu with itself. Any other missing program is replaced by the menu, which is
    // then looked for in turn.
    if (next_program == menu_program) {
      rt_message(rt, "Program " + next_program + " not found.  System returning to DOS.");
      rt_end(rt);
    }
    rt_message(rt, "Program " + next_program + " not found.  Returning to Main Menu.");
    next_program = menu_program;
  }
  rt_chain(rt, next_program);
}

void go_home(Runtime& rt) {
  HandOverBlock& block = rt.common.hand_over;
  block.entry_flag = '0';
  block.module_code = "";
  block.menu_option = "00";
  block.module_flag = rt.common.module_flag;
  // Has to come before leave_to, which does not return.
  rt_putblock(rt);
  leave_to(rt, menu_program);
}

std::string ProgramItem::title() const {
  // Skips the blank, the hot key and the " - " after it: " E - Enter Transactions <100>" gives
  // "Enter Transactions".
  constexpr std::size_t after_hot_key = 5;
  return trimmed(slice(text.substr(0, text.find('<')), after_hot_key));
}

std::string ProgramItem::program_name() const { return program.substr(0, program.find('.')); }

void ProgramItems::add(int group, const std::string& label, const std::string& program) {
  // Finds the first item of a higher group. Inserting before it keeps the groups in ascending
  // order and the items of a group in the order they were added.
  const auto later =
      std::find_if(items_.begin(), items_.end(), [&](const auto& item) { return item.group > group; });
  const bool first_of_group = later == items_.begin() || std::prev(later)->group != group;
  // Options count from 1 within each group. With two items in group 1 and one in group 3, the
  // first item added to group 2 gets option 1 and the next one option 2.
  const int option = first_of_group ? 1 : std::prev(later)->option + 1;
  items_.insert(
      later, {group, option, " " + padded(label, std::max(label.size(), label_width_)) + " <100>", program});
}

void ProgramItems::add_all(int group, const std::string& program, std::initializer_list<const char*> labels) {
  for (const char* label : labels) add(group, label, program);
}

void ProgramItems::add_stored_procedures(Runtime& rt, const std::string& program) {
  if (rt_exists(rt, data_query_program)) add(report_group, "1 - Run KVX Stored Procedures", program);
}

void ProgramItems::ADDIMPORTITEM(char letter) {
  add(processing_group, letter + std::string(" - Import From Additional Modules"), import_program);
}

std::optional<ProgramItem> select_program(Runtime& rt, const std::string& title, const ProgramItems& items) {
  CommonBlock& common = rt.common;
  MenuDefinition definition = "{   *0}02Y&&0310101208002@@<< " + title + " Program Selections >";
  MenuItems texts;
  for (const ProgramItem& item : items.all()) {
    texts.push_back(item.text);
    if (item.group == common.menu_group && item.option == common.menu_option)
      definition.start_item = texts.size();
  }
  definition.hot_keys = hot_keys_of(texts);
  definition.bottom = static_cast<int>(texts.size()) / 2 + 3;

  rt_fkeys(rt, fkey_line);
  ListMenu menu(rt, definition, texts);
  int choice = 0;
  do {
    choice = menu.choose();
    // Only these two keys leave without a choice; other results that are no item show the list
    // again.
    if (choice == list_result::escape || choice == key::shift_f10) return std::nullopt;
  } while (!menu.is_item(choice));

  const ProgramItem& item = items.all()[choice - 1];
  // The common block's numbers let the next list start at this item; the hand-over block gets them
  // as text and must be complete before rt_putblock.
  common.menu_group = item.group;
  common.menu_option = item.option;
  common.hand_over.menu_group = two_digits(item.group);
  common.hand_over.menu_option = two_digits(item.option);
  common.hand_over.module_flag = common.module_flag;
  rt_putblock(rt);
  return item;
}

}  // namespace qta
