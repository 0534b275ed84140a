/*
 * Holds what the rest of the menu program shares: finding out what is installed, the heading and
 * colours, the semaphores and the ways to end. share_system_files fills a slot that
 * release_module_semaphores leaves alone, so the system files stay held while modules are entered
 * and left.
 */
#include "apps/menu/session.h"

#include <algorithm>

#include "apps/common/program_switch.h"
#include "apps/common/semaphores.h"
#include "platform/endings.h"
#include "runtime/colours.h"
#include "runtime/dates.h"
#include "runtime/disks.h"
#include "runtime/frame.h"
#include "runtime/plain_table.h"

namespace qta::menu {

// Looks at all add-on records whatever their status, so an add-on may import into a module without
// being on the additional-modules menu.
bool Extras::imports_into(Module module) const {
  return std::any_of(add_ons.begin(), add_ons.end(),
                     [&](const AddOnRecord& each) { return each.delivers_to(module); });
}

// Sorts a copy by the bytes of the records, which gives the same order on each call. Menu
// positions depend on that.
std::vector<AddOnRecord> Extras::listed_add_ons() const {
  std::vector<AddOnRecord> listed = add_ons;
  std::erase_if(listed, [](const AddOnRecord& each) { return each.status != 'D'; });
  std::sort(listed.begin(), listed.end(), [](const AddOnRecord& first, const AddOnRecord& second) {
    return bytes_of(first) < bytes_of(second);
  });
  return listed;
}

Extras find_extras(Runtime& rt) {
  Extras extras{.data_query = rt_exists(rt, data_query_program),
                .add_on_file_exists = rt_exists(rt, add_on_file_name),
                .split_inventory_maintenance = rt_exists(rt, "INKEEP1.RTM")};
  if (!extras.add_on_file_exists) return extras;
  // After a failed read the list is empty, but add_on_file_exists remains true, so the utilities
  // still offer to deinstall.
  if (auto records = read_records<AddOnRecord>(rt, add_on_file_name)) {
    extras.add_ons = *records;
  } else {
    rt_message(rt, "Cannot open Additional Modules List file.");
  }
  return extras;
}

std::string module_title(Module module) {
  if (module == Module::kv) return " Data Query";
  return module == Module::ao ? " Enhancements" : " " + name_of(module);
}

void show_heading(Runtime& rt) {
  keep_heading_window(rt);
  rt_show(rt, "[W06CM0101H]MENU " + version + blanks(10) + "[M0120]" +
                  centred("Quernvale Tallyvane Accounting", 40) + "[M0000Z]<>");
  rt_show(rt, "[W06M0201]" + plain(shown_date(rt, rt.common.work_date)) + "[M0027]" +
                  centred(plain(rt.common.company_name), 25) + "<>");
}

void use_colours_of_type(Runtime& rt) {
  rt_usecolors(rt, rt.common.config_type);
  take_up_colours(rt);
}

void share_system_files(Runtime& rt) {
  if (SEMSHARED(rt, system_semaphore, rt.common.hand_over.sem_system) == Semaphore::taken) return;
  // The next program is cleared before end_menu, so that the suite ends here instead of going on.
  rt_setnext(rt, "");
  end_menu(rt,
           "A utility is being run that affects the system files. You can not run Quernvale Tallyvane "
           "Accounting until the utility is finished.");
}

// Goes over all these slots without asking which are held, so it also serves after an entry into a
// module that stopped half way.
void release_module_semaphores(Runtime& rt) {
  HandOverBlock& block = rt.common.hand_over;
  for (SemaphoreSlot* slot : {&block.sem_install, &block.sem_glcons, &block.sem_module})
    SEMRELEASE(rt, *slot);
  for (SemaphoreSlot& slot : block.sem_related) SEMRELEASE(rt, slot);
}

void end_menu(Runtime& rt, const std::optional<Message>& last_words) {
  if (last_words) rt_message(rt, *last_words);
  clear_screen(rt);
  rt_end(rt);
}

// The message comes before the screen is cleared, and the files are closed before the exception
// leaves this program.
void end_suite(Runtime& rt, const std::string& reason) {
  rt_message(rt, reason);
  clear_screen(rt);
  rt_closeall(rt);
  throw StationExit{1, reason + "\n"};
}

}  // namespace qta::menu
