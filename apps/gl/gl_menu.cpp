/*
 * Offers the General Ledger menu and switches to the program chosen there, and reads which imports
 * belong to the ledger. PGMSWITCH is the way out of a program: it closes the files and then either
 * offers this menu, returns to the main menu or goes home.
 */
#include "apps/gl/gl_menu.h"

#include "apps/common/installation.h"
#include "records/add_ons.h"
#include "runtime/frame.h"
#include "runtime/plain_table.h"

namespace qta::gl {
namespace {

ProgramItems menu_items(Runtime& rt) {
  ProgramItems items;

  items.add_all(maintenance_group, "GLKEEP.RTM",
                {"M - Maintain Chart of Accounts", "P - Prepare Next Year's Budget",
                 "O - Maintain General Ledger Options"});
  // The order must match the array of functions in functions.cpp, which is indexed by the option's
  // number.
  items.add_all(processing_group, "GLWORK.RTM",
                {"Q - Query Account Status", "E - Enter Transactions", "X - Delete Transactions",
                 "Z - Edit Repeating Transactions ", "J - Consolidate Companies",
                 "S - Transfer Summary Journals", "C - Close Current Period"});
  items.add_all(
      report_group, "GLSHOW.RTM",
      {"R - Transaction Register", "T - Trial Balance", "B - Balance Sheet", "I - Income Statement",
       "D - Departmental Income Statement", "A - Deprec./Amort. Schedules", "L - List Chart of Accounts"});
  items.add_stored_procedures(rt, "GLSHOW.RTM");
  if (rt.common.hand_over.addon_flag == '1') items.ADDIMPORTITEM('2');
  return items;
}

// The flag must be reset before rt_putblock, which writes out the block that the next program
// gets.
[[noreturn]] void leave(Runtime& rt, const std::string& program) {
  if (program == menu_program || program == import_program) rt.common.hand_over.addon_flag = '0';
  rt_putblock(rt);
  leave_to(rt, program);
}

void offer_menu(Runtime& rt, bool failed) {
  const CommonBlock& common = rt.common;
  rt_show(rt, "[C]<>");
  rt_show(rt, "[W06M0122H]   Quernvale Tallyvane Accounting   <>");
  rt_show(rt, "[W06H]<A027402!", common.gl_generation);
  const std::optional<ProgramItem> item = select_program(rt, "General Ledger", menu_items(rt));
  if (!item) {
    if (common.module_flag == 'N') go_home(rt);
    return;
  }
  rt_show(rt, "[W06M0101]" + item->program_name() + blanks(5) + "[M0012S45M0022]" +
                  centred(item->title(), 36) + "<>");
  // A processing function chosen after a normal end needs no switch: this returns, and the program
  // already running can carry it out. After a failure the program is started anew.
  if (failed || item->group != processing_group || item->program == import_program) leave(rt, item->program);
}

// A parameter file that is absent gives an empty list, the same as one without ledger imports.
std::vector<ImportParamRecord> ledger_imports(Runtime& rt) {
  const auto records = read_records<ImportParamRecord>(rt, import_parameter_file_name);
  std::vector<ImportParamRecord> imports = records ? *records : std::vector<ImportParamRecord>{};
  std::erase_if(imports, [](const ImportParamRecord& each) { return each.module_code != "GL"; });
  return imports;
}

}  // namespace

void PGMSWITCH(Runtime& rt, ItemEnd end) {
  CommonBlock& common = rt.common;
  if (being_installed(rt, Module::gl) && !undo_installation(rt, Module::gl)) {
    // An installation that could not be undone is treated as if the user had asked to go home.
    end.key = key::shift_f10;
  }
  rt_closeall(rt);
  common.msg_file = "MENUERR";
  rt_sethelp(rt, "MENU");
  common.hand_over.module_flag = common.module_flag;

  const bool home = end.key == key::shift_f10;
  // Going home leads to the menu first when module_flag is 'N'; offer_menu then goes home if
  // nothing is chosen. In the other cases the end of a function leads to the main menu, and going
  // home does so directly.
  if (end.key == key::ctrl_function(1) || (home && common.module_flag == 'N'))
    return offer_menu(rt, end.failed);
  if (!home) leave(rt, menu_program);
  common.hand_over.addon_flag = '0';
  go_home(rt);
}

// Starts from the fixed letters and adds the flag of each ledger import once. With flags 'X', 'X'
// and 'P', just one X is added, as P is there already; a blank flag is passed over.
std::string IMPORTLETTERS(Runtime& rt) {
  std::string letters = "1234567890PARFBN";
  for (const ImportParamRecord& import : ledger_imports(rt)) {
    if (import.addon_flag > ' ' && letters.find(import.addon_flag) == std::string::npos)
      letters += import.addon_flag;
  }
  return letters;
}

std::vector<std::string> IMPORTITEMS(Runtime& rt) {
  std::vector<std::string> items;
  const auto add_ons = read_records<AddOnRecord>(rt, add_on_file_name);
  // Without the add-on file there are no names to show, so no items either.
  if (!add_ons) return items;
  for (const ImportParamRecord& import : ledger_imports(rt)) {
    for (const AddOnRecord& add_on : *add_ons) {
      if (add_on.addon_code != import.addon_code) continue;
      // The text is built from the import's flag and the add-on's name, so flag 'X' and the name
      // "Assets" give " X - Assets transfers " before plain() handles it. The first add-on with
      // the code is used, and an import without one gets no item.
      items.push_back(
          plain(std::string(" ") + import.addon_flag + " - " + trimmed(add_on.addon_name) + " transfers "));
      break;
    }
  }
  return items;
}

}  // namespace qta::gl
