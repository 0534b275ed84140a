#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/list_menu.h"
#include "runtime/messages.h"

// How a module program goes from one menu item to the next. Each program builds its own PGMSWITCH from
// these pieces and hands it to run_module_program.

namespace qta {

inline const std::string menu_program = "MENU.RTM";
inline const std::string import_program = "IMPORT.RTM";
inline const std::string data_query_program = "KVX.EXE";
inline const std::string program_loading = "[CLM0201]Program Loading...Please Wait<>";

// How the work on a menu item ended.
struct ItemEnd {
  Key key = 0;  // Shift-F10 asks for the main menu
  bool failed = false;
};

// Thrown to end the item as failed, once the user has been told why.
struct ItemAbandoned {};
[[noreturn]] void abandon_item(Runtime& rt, const Message& message, std::string_view prompt = prompt_enter);

// Runs the item that the hand-over block names and then the program switch, over and over, until the switch
// ends the program. `run_item` returns the key that ended its work; an error in it is reported, and the
// switch runs all the same.
[[noreturn]] void run_module_program(Runtime& rt, const std::function<Key()>& run_item,
                                     const std::function<void(ItemEnd)>& PGMSWITCH);

// Closes the files and ends the program for the next one; for the main menu when that one is missing.
// "MENU.RTM" shows the module's menu again, unless the block says otherwise.
[[noreturn]] void leave_to(Runtime& rt, std::string next_program);
// Leaves the module for the main menu itself.
[[noreturn]] void go_home(Runtime& rt);

inline constexpr int maintenance_group = 1;
inline constexpr int processing_group = 2;
inline constexpr int report_group = 3;

struct ProgramItem {
  int group = 0;
  int option = 0;
  std::string text;  // " E - Enter Transactions <100>"
  std::string program;

  // "Enter Transactions"
  std::string title() const;
  // The program's name without its extension.
  std::string program_name() const;
};

// All the items of a module, for the one list that a program shows when the module's menus are not in use.
class ProgramItems {
 public:
  // Shorter labels are padded to the width.
  explicit ProgramItems(std::size_t label_width = 0) : label_width_(label_width) {}

  // Takes the next option of its group. `label` is "E - Enter Transactions".
  void add(int group, const std::string& label, const std::string& program);
  void add_all(int group, const std::string& program, std::initializer_list<const char*> labels);
  // As the next report, where the data-query add-on is installed.
  void add_stored_procedures(Runtime& rt, const std::string& program);
  // As the last item of the processing group.
  void ADDIMPORTITEM(char letter);

  const std::vector<ProgramItem>& all() const { return items_; }

 private:
  std::size_t label_width_;
  std::vector<ProgramItem> items_;
};

// Shows the list "< title Program Selections >", starting at the item that has just run. The choice is
// written into the hand-over block and the common block. Nothing for Esc or Shift-F10.
std::optional<ProgramItem> select_program(Runtime& rt, const std::string& title, const ProgramItems& items);

}  // namespace qta
