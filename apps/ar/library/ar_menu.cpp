/*
 * Runs the step between two menu items for receivables and invoicing, which share this code and
 * differ by the module code in the common block. PGMSWITCH first gives back the semaphores of the
 * finished item, which it recognises by the group and option still in the common block, then deals
 * with an unfinished installation and puts the block. After that it goes home, leaves for the menu
 * program, or shows its own list through offer_menu. The item lists are built afresh for each
 * showing, and same_program_serves decides whether the chosen item needs a new program or the
 * running one can return and serve it.
 */
#include "apps/ar/library/ar_menu.h"

#include <algorithm>

#include "apps/common/company_file.h"
#include "apps/common/installation.h"
#include "apps/common/module_semaphores.h"
#include "apps/common/semaphores.h"
#include "runtime/frame.h"

namespace qta::ar {
namespace {

constexpr int post_invoices_option = 4;

// Any module code other than "SI" counts as receivables.
Module running_module(const Runtime& rt) { return rt.common.module_code == "SI" ? Module::si : Module::ar; }

// The order of the calls within a group has to follow MenuOptionTable, whose numbers
// release_what_the_item_held compares. With point of sale on, the file setup takes option 6 and
// the A/R options move to 7, just as MENUOPTIONS counts them.
ProgramItems receivables_items(const ArSharedBlock& shared) {
  ProgramItems items;
  items.add_all(maintenance_group, "ARKEEP1.RTM",
                {"M - Maintain Customers", "Z - Maintain Ship-to Addresses", "Y - Maintain Sales Tax Records",
                 "D - Maintain G/L Accounts Dist File", "U - Maintain Automatic Transactions"});
  if (shared.pos_enabled) items.add(maintenance_group, "3 - File Setup for Point of Sale", "ARKEEP1.RTM");
  items.add(maintenance_group, "O - Maintain A/R Options", "ARKEEP2.RTM");
  items.add_all(processing_group, "ARWORK.RTM",
                {"Q - Query Customer Accounts", "T - Enter Transactions", "P - Apply Payments",
                 "R - Reconcile Open Credits", "S - Apply Service Charges", "J - Create G/L Journal Entries",
                 "C - Close Current Period"});
  // Shown for an add-on flag from '1' to '9'. It then follows "C - Close Current Period", which is
  // 7, as option 8.
  if (shared.menu_options().import != MenuOptionTable::absent) items.ADDIMPORTITEM('2');
  items.add_all(
      report_group, "ARSHOW.RTM",
      {"B - Customer Statements", "G - Transaction Register Report", "A - Aged Receivables Report",
       "V - Past Due Report", "X - Sales Tax Summary", "L - List Customers", "W - List Sales Tax Records"});
  items.add_stored_procedures(shared.rt, "ARSHOW.RTM");
  return items;
}

ProgramItems invoicing_items(Runtime& rt) {
  ProgramItems items;
  items.add_all(maintenance_group, "SIKEEP.RTM",
                {"Z - Maintain Ship-To Addresses", "O - Maintain Invoicing Options"});
  items.add_all(processing_group, "SIWORK2.RTM",
                {"Q - Query Customer Accounts", "I - Query Inventory Items"});
  items.add(processing_group, "E - Enter Invoices", "SIWORK1.RTM");
  items.add(processing_group, "V - Post Invoices", "SIWORK2.RTM");
  items.add_all(report_group, "SISHOW.RTM",
                {"P - Print Invoices", "R - Invoice Register", "B - Backorder Report",
                 "A - Inventory Activity Report"});
  items.add_stored_procedures(rt, "SISHOW.RTM");
  return items;
}

// Must run while the common block still names the finished item, so before a new one is selected.
// An item that matches none of the tests has nothing released here.
void release_what_the_item_held(ArSharedBlock& shared) {
  Runtime& rt = shared.rt;
  const MenuOptionTable table = shared.menu_options();
  if (shared.runs(report_group, table.tax_summary)) SEMRELEASE(rt, shared.kept_semaphore);
  if (running_module(rt) == Module::si) {
    // Option 4 means posting only in invoicing; in the receivables processing group the same
    // number is "R - Reconcile Open Credits", hence the test of the module first.
    if (shared.runs(processing_group, post_invoices_option))
      MODSEMSHARE(rt, rt.common.company_rec.path(Module::si), "SI");
  } else if (shared.runs(processing_group, table.journal) ||
             shared.runs(processing_group, table.close_period)) {
    MODSEMSHARE(rt, rt.common.data_path, rt.common.module_code);
  }
}

// While the list is shown nobody can start work that needs the module's options to itself.
void hold_module_files(Runtime& rt, Module module) {
  const std::string& id = rt.common.company_id;
  const KeyedFile options(rt, options_file_name(rt.common.company_rec.path(module), module, id),
                          "Accounts Receivable Options file for " + id, open_mode::shared_read);
  // Both files stay open until offer_menu closes them after the choice. If either cannot be
  // opened, the user sees why and the list is not offered.
  if (auto failure =
          rt_openfiles(rt, {company_table(rt, "Q.T.A. Company File", open_mode::shared_read), options})) {
    rt_message(rt, failure->text());
    go_home(rt);
  }
}

// Whether the program that served the finished item can go on with the chosen one.
bool same_program_serves(const ProgramItems& items, int group, int option, const ProgramItem& chosen) {
  // ARKEEP programs go on only with the very same option, so going from customers to ship-to
  // addresses loads ARKEEP1.RTM again. Elsewhere it is enough that the finished item belonged to
  // the same program: after option 2 of ARWORK.RTM, option 3 needs no loading, but after "Q" of
  // SIWORK2.RTM, "E" does, since SIWORK1.RTM serves it.
  if (chosen.group != group || chosen.program == import_program) return false;
  if (chosen.program.starts_with("ARKEEP")) return chosen.option == option;
  return std::ranges::any_of(items.all(), [&](const ProgramItem& item) {
    return item.group == group && item.option == option && item.program == chosen.program;
  });
}

void offer_menu(ArSharedBlock& shared, bool failed) {
  Runtime& rt = shared.rt;
  const CommonBlock& common = rt.common;
  const Module module = running_module(rt);
  hold_module_files(rt, module);
  rt_show(rt, "[W06M0120H]" + centred("Quernvale Tallyvane Accounting", 40) + "<>");
  if (module == Module::ar && !is_blank(common.gl_generation))
    rt_show(rt, "[W06H]<A027402!", common.gl_generation);

  // Copied before select_program, because by the time the switch returns the common block names
  // the new item, and the comparison below needs the old one.
  const int group = common.menu_group;
  const int option = common.menu_option;
  const ProgramItems items = module == Module::si ? invoicing_items(rt) : receivables_items(shared);
  const std::optional<ProgramItem> item =
      select_program(rt, module == Module::si ? "Invoicing" : "Accounts Receivable", items);
  // Gives up the shared hold on the options file, so that the chosen item can get the options to
  // itself if it needs them.
  rt_closeall(rt);
  if (!item) {
    // With another flag the list can only have been opened by Ctrl-F1, and leaving it goes back to
    // the caller without a new item.
    if (common.module_flag == 'N') go_home(rt);
    return;
  }
  rt_show(rt,
          "[W06M0101]" + item->program_name() + blanks(10) + "[M0122]" + centred(item->title(), 36) + "<>");
  // After a failure the program is loaded again even if it could have served the item itself.
  if (failed || !same_program_serves(items, group, option, *item)) leave_to(rt, item->program);
  rt_show(rt, program_loading);
}

}  // namespace

bool reset_unfinished_installation(Runtime& rt) {
  // Without an installation under way the company record is left alone and the answer is true.
  // When invoicing is the running module both calls name it, so receivables keep their own mark.
  return !being_installed(rt, running_module(rt)) || change_company_record(rt, [&](CompanyRecord& company) {
    uninstall(company, running_module(rt));
    uninstall(company, Module::si);
  });
}

void PGMSWITCH(ArSharedBlock& shared, ItemEnd end) {
  Runtime& rt = shared.rt;
  CommonBlock& common = rt.common;
  rt_show(rt, "[C]<>");
  release_what_the_item_held(shared);
  if (being_installed(rt, running_module(rt))) {
    reset_unfinished_installation(rt);
    // Replaces the key the item ended with, so an unfinished installation leads home and not to
    // the list.
    end.key = key::shift_f10;
  }
  rt_sethelp(rt, "MENU");
  // The copy and rt_putblock come before the branches below, since go_home and leave_to do not
  // come back.
  common.hand_over.module_flag = common.module_flag;
  rt_putblock(rt);

  if (end.key == key::shift_f10) go_home(rt);
  if (end.key != key::ctrl_function(1) && common.module_flag != 'N') leave_to(rt, menu_program);
  offer_menu(shared, end.failed);
}

}  // namespace qta::ar
