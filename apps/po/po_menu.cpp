/*
 * Decides where control goes after a menu item: home, to the menu program, to another program of
 * the module, or back to the caller to run the next item here. The choice hangs on the key that
 * ended the item, on module_flag and on whether the item failed.
 */
#include "apps/po/po_menu.h"

#include "apps/po/installation.h"
#include "runtime/disks.h"
#include "runtime/frame.h"

namespace qta::po {
namespace {

ProgramItems menu_items(Runtime& rt) {
  constexpr std::size_t label_width = 35;
  ProgramItems items(label_width);
  items.add_all(maintenance_group, "POKEEP.RTM",
                {"C - Purge Closed/Cancelled Orders", "O - Maintain Purchase Order Options"});
  items.add_all(processing_group, "POWORK1.RTM",
                {"A - Enter/Change Purchase Orders", "R - Enter Receipts", "U - Update Inventory"});
  items.add_all(processing_group, "POWORK2.RTM",
                {"E - Enter A/P Invoices", "Q - Query Inventory Items", "V - Query A/P Vendors"});
  items.add_all(
      report_group, "POSHOW.RTM",
      {"P - Print Purchase Orders", "L - Receiving Check List", "S - Purchase Order Status Report",
       "N - Open Purchase Orders Report", "D - On-Order Report", "T - Inventory Items To Order Report"});
  items.add_stored_procedures(rt, "POSHOW.RTM");
  return items;
}

void offer_menu(Runtime& rt, bool failed) {
  CommonBlock& common = rt.common;
  // Kept from before the selection, for the comparison with the chosen item's group below.
  const int previous_group = common.menu_group;
  rt_show(rt, "[W06M0114H]           Quernvale Tallyvane Accounting      <>");
  const std::optional<ProgramItem> item = select_program(rt, "Purchase Order", menu_items(rt));
  if (!item) {
    if (common.module_flag == 'N') go_home(rt);
    return;
  }
  rt_show(rt, "[W06M0101H]" + item->program_name() + blanks(5) + "[M0012S45M0024]" +
                  centred(item->title(), 32) + "<>");
  // After a failure the program is started afresh, even for an item of the same group.
  if (failed || item->group != previous_group) leave_to(rt, item->program);
  common.hand_over.title_text = centred(item->title(), common.hand_over.title_text.size());
  rt_putblock(rt);
}

}  // namespace

void PGMSWITCH(Runtime& rt, ItemEnd end) {
  // Comes before the branches, because go_home and leave_to do not come back here.
  reset_unfinished_installation(rt);
  rt_show(rt, "[C]<>");
  rt_sethelp(rt, "MENU");
  if (end.key == key::shift_f10) go_home(rt);
  // With module_flag other than N the choice is left to the menu program, unless Ctrl-F1 ended the
  // item and so asks for the menu here.
  if (rt.common.module_flag != 'N' && end.key != key::ctrl_function(1)) leave_to(rt, menu_program);
  offer_menu(rt, end.failed);
}

}  // namespace qta::po
