/*
 * Runs the main menu between sign-ons. MAINMENU builds one MainMenu, returns to an interrupted
 * module if the hand-over block asks for it, and then alternates between sign_on and run() without
 * end. In run(), a round releases the last module, reads the company again, shows the list and
 * opens the choice. Opening checks the module's state, lets the user pick an item and hands the
 * prepared command to start_program.
 */
#include "apps/menu/main_menu.h"

#include "apps/common/add_ons.h"
#include "apps/common/terminal.h"
#include "apps/menu/activation.h"
#include "apps/menu/company_files.h"
#include "apps/menu/module_entry.h"
#include "apps/menu/module_menus.h"
#include "apps/menu/program_start.h"
#include "apps/menu/sign_on.h"
#include "runtime/frame.h"
#include "runtime/list_menu.h"

namespace qta::menu {
namespace {

// modules_ and items_ run in parallel: choice n of the list is modules_[n - 1]. Entries are added
// through offer() to keep them so.
class MainMenu {
 public:
  MainMenu(Runtime& rt, Extras extras) : rt_(rt), extras_(std::move(extras)) {
    for (const char* text : {"G - General Ledger", "A - Accounts Payable", "R - Accounts Receivable",
                             "S - Invoicing", "I - Inventory", "P - Payroll", "F - Fixed Assets",
                             "J - Job Cost", "O - Purchase Order", "U - Utilities"}) {
      // The module comes from the place in the list: the second text is offered when the size is 1
      // and gets value 2. The texts must therefore follow the order of Module, from value 1 on.
      offer(static_cast<Module>(modules_.size() + 1), text);
    }
    if (extras_.data_query) offer(Module::kv, "Q - Quernvale Data Query");
    if (!extras_.listed_add_ons().empty()) offer(Module::ao, "M - Additional Modules    ");
  }

  // Goes back into the menus of a module whose program has ended. Its semaphores are still held.
  void resume(Module module, Choice item) {
    // Any return from here leads the caller into run(), which releases the semaphores.
    if (read_company() != CompanyState::ready) return;
    if (keeps_data(module) && (!rt_.common.company_rec.installed(module) || !resume_module(rt_, module)))
      return;
    // Set before the list is made, so that the bar stands on the module. The list is drawn but not
    // asked, as the choice continues in the module's own menus.
    current_ = module;
    ListMenu list = make_list();
    list.draw();
    choose_and_start(module, item);
  }

  // Returns when the user goes back to the sign-on, or the company is gone. A company file that cannot be
  // read just now keeps the user out of the modules only.
  void run() {
    for (;;) {
      leave_module();
      const CompanyState company = read_company();
      // The other failures still show the menu; is_available then refuses the modules that keep
      // data.
      if (company == CompanyState::missing || company == CompanyState::being_added) return;
      ListMenu list = make_list();
      int choice = 0;
      while (!list.is_item(choice) && choice != list_result::escape) choice = list.choose();
      if (choice == list_result::escape) return;
      current_ = modules_[choice - 1];
      open(current_);
    }
  }

 private:
  void offer(Module module, const std::string& text) {
    modules_.push_back(module);
    items_.push_back(" " + text + " <100>");
  }

  ListMenu make_list() const {
    MenuDefinition definition = "01Y00031010114440110GARSIPFJOU<< QTA Main Menu >";
    definition.hot_keys = hot_keys_of(items_);
    for (std::size_t place = 0; place < modules_.size(); ++place) {
      if (modules_[place] == current_) definition.start_item = place + 1;
    }
    return {rt_, definition, items_};
  }

  // No file stays open while the user looks at a menu, so that a backup finds them all at rest.
  CompanyState read_company() {
    const CompanyState company = MFILEOPN(rt_);
    rt_closeall(rt_);
    // Asked again at each reading, because another company may have signed on since.
    extras_.point_of_sale = POSSETUP(rt_);
    rt_show(rt_, "[C]<>");
    show_heading(rt_);
    return company;
  }

  // Clears what the last module left in the common block, so that the next one does not start with
  // its access class or ledger generation.
  void leave_module() {
    release_module_semaphores(rt_);
    rt_.common.module_flag = 'Y';
    rt_.common.access_class = ' ';
    rt_.common.gl_generation.clear();
  }

  // The data query starts without menus of its own. Modules without company data go straight to
  // theirs; the others must first be available and then let the user in.
  void open(Module module) {
    if (module == Module::kv) {
      if (const std::optional<std::string> command = prepare_data_query(rt_)) start_program(rt_, *command);
    } else if (!keeps_data(module) || (is_available(module) && enter_module(rt_, module, extras_))) {
      choose_and_start(module, {});
    }
  }

  bool is_available(Module module) {
    // The menu may have been on the screen for hours.
    if (read_company() != CompanyState::ready) return false;
    // If an abandoned installation was cleared, the flag read before is out of date, so the record
    // is read again before the flag is used.
    if (forget_abandoned_installation(rt_, module) && read_company() != CompanyState::ready) return false;
    const char state = rt_.common.company_rec.flag(module);
    // Such a module is not refused by its flag; the outcome of the activation decides.
    if (can_be_activated(state)) return activate_module(rt_, module, extras_);

    const std::string title = module_title(module);
    switch (state) {
      case module_state::unavailable: rt_message(rt_, coded(1)); return false;
      case module_state::being_installed: rt_message(rt_, coded(2)); return false;
      case module_state::held_by_program:
        rt_message(rt_, "A " + title + " program is being run that will not allow any other " + title +
                            " programs to be run with it.  Try again later.");
        return false;
      default: return true;
    }
  }

  void choose_and_start(Module module, Choice start) {
    const std::optional<Choice> choice = choose_item(rt_, module, extras_, start);
    // The user left the module's menus without a choice, and run() shows the main menu again.
    if (!choice) return;
    if (const auto command = prepare_start(rt_, module, *choice, extras_)) start_program(rt_, *command);
  }

  Runtime& rt_;
  Extras extras_;
  std::vector<Module> modules_;
  MenuItems items_;
  Module current_ = Module::gl;
};

// The module into whose menus the user comes back, if any.
std::optional<Module> module_to_resume(Runtime& rt) {
  HandOverBlock& block = rt.common.hand_over;
  // Drops the module code and writes the block back, so that the code is not met again later.
  if (block.entry_flag == '0' && block.menu_option == "00") {
    block.module_code = "";
    rt_putblock(rt);
  }
  // Either flag is enough for a return. The data query is ruled out below because it has no menus
  // to return to.
  if (block.entry_flag != '1' && block.addon_flag != '2') return std::nullopt;
  const std::optional<Module> module = module_with_code(block.module_code);
  return module == Module::kv ? std::nullopt : module;
}

}  // namespace

void MAINMENU(Runtime& rt, bool first_start) {
  const CommonBlock& common = rt.common;
  MainMenu menu(rt, find_extras(rt));
  // A first start, or a company ID that is blank or reserved, goes directly to the sign-on.
  if (!first_start && !is_blank(common.company_id) && common.company_id != reserved_company_id) {
    if (const std::optional<Module> module = module_to_resume(rt)) {
      menu.resume(*module, {common.menu_group, common.menu_option});
    }
    menu.run();
  }
  for (;;) {
    release_module_semaphores(rt);
    sign_on(rt);
    // The same menu serves the next sign-on, so the bar starts on the module last chosen.
    menu.run();
  }
}

}  // namespace qta::menu
