#include "apps/utility/fixes/special_fixes.h"

#include <algorithm>
#include <array>

#include "apps/common/add_ons.h"
#include "apps/common/installation.h"
#include "apps/common/terminal.h"
#include "apps/utility/fixes/deletions.h"
#include "apps/utility/fixes/repairs.h"
#include "apps/utility/refusal.h"
#include "apps/utility/utility_frame.h"
#include "runtime/frame.h"
#include "runtime/lookup.h"

namespace qta::fixes {
namespace {

const std::string caution =
    " ************************CAUTION*********************************               "
    "These programs will alter your data files!                                      "
    "Please call Quernvale Technical Support for assistance.";

struct Fix {
  const char* item;
  std::optional<Module> module;  // none for a fix that asks for its module itself
  void (*run)(Workbench&);
};

constexpr std::array<Fix, 11> all_fixes = {{
    {" R - Reset General Ledger Batch Number <101>", Module::gl, reset_batch_number},
    {" V - Delete Vendor with Balance        <102>", Module::ap, delete_vendor},
    {" C - Delete Customer with Balance      <103>", Module::ar, delete_customer},
    {" I - Delete Inventory Item with Balance<104>", Module::in, delete_item},
    {" E - Delete Employee                   <105>", Module::pr, delete_employee},
    {" H - Payroll Header Record Date Fix    <106>", Module::pr, fix_payroll_date},
    {" A - Delete Asset                      <107>", Module::fa, delete_asset},
    {" P - Get Passwords                     <108>", std::nullopt, show_passwords},
    {" L - Change Data File Path             <109>", std::nullopt, change_data_path},
    {" N - Reset Net Pending Fields          <110>", std::nullopt, reset_net_pending},
    {" B - GL Beginning Balance Fix          <111>", Module::gl, fix_beginning_balance},
}};

void run_fixes(Workbench& bench) {
  MenuItems items;
  for (const Fix& fix : all_fixes) items.push_back(fix.item);
  MenuDefinition list = "02Y00021061518600111RVCIEHAPLNB< Select Program >";
  for (;;) {
    rt_closeall(bench.rt);
    rt_show(bench.rt, "[M0401KL]<>");
    const int choice = choose_from(bench.rt, list, items);
    if (choice == list_result::escape) return;
    // The first fix acts without a question, so one Enter too many must not land on it.
    list.start_item = choice;

    const Fix& fix = all_fixes.at(choice - 1);
    if (fix.run != delete_employee) bench.may_delete_employees = false;
    if (!fix.module) {
      fix.run(bench);
    } else if (bench.has_module(*fix.module)) {
      const ModuleHold hold(bench.rt, *fix.module);
      if (hold && bench.read_options(*fix.module)) fix.run(bench);
    }
  }
}

// Nothing when the user wants to end the program.
std::optional<std::string> ask_company_id(Runtime& rt) {
  for (;;) {
    std::string id = blanks(2);
    rt_show(rt, "[M0301KL]ENTER COMPANY ID................:<>");
    const Input input = rt_inputfield(rt, "<C{2  0}033402001>", id);
    if (input.key == key::escape || input.key == key::f10) return std::nullopt;
    if (input.key == key::f2) {
      const Lookup lookup{"01Y000210332166701@@< SELECT COMPANY ID >", key_and_text(1, 2, 3, 25)};
      if (const auto chosen = rt_lookup(rt, companies(rt), lookup)) return chosen->text;
    } else if (input.accepted()) {
      if (id != reserved_company_id && is_valid_id(id)) return id;
      rt_message(rt, id == reserved_company_id ? "Invalid Company ID" : "Invalid Company ID.");
    }
  }
}

// Nobody else is in the suite, so an installation that is still under way has been abandoned.
bool take_up_company(Workbench& bench, const std::string& id) {
  Runtime& rt = bench.rt;
  std::optional<Row<CompanyRecord>> company;
  const std::string unreadable = "Cannot read Company File for " + id;
  if (!attempt(rt, unreadable, [&] { company = companies(rt).find(id); })) return false;
  if (!company) return refuse(rt, unreadable);
  if (give_up_claims(*company)) companies(rt).rewrite(*company);
  rt.common.company_id = id;
  rt.common.company_rec = *company;
  bench.point_of_sale = POSSETUP(rt);
  rt_show(rt, "[M0334H]" + id + "[M0340H]" + centred(plain(trimmed(company->company_name)), 25) + "<>");
  return true;
}

// The warning belongs to the company whose files a fix changed, so it comes when the user leaves that
// company: for another one, or for the end of the program.
void leave_company(Workbench& bench) {
  if (!bench.data_changed) return;
  rt_notice(bench.rt, "Please run Recover Data on ALL files for this module");
  bench.data_changed = false;
}

}  // namespace

void MENDER(Runtime& rt) {
  rt.common.hand_over = {};
  rt_putblock(rt);
  rt_sethelp(rt, "SPECHELP");
  rt_show(rt, "[M0130H] Special Fixes <>");
  if (rt_notice(rt, caution).key == key::escape) return;

  Workbench bench{rt};
  for (;;) {
    open_company_file(rt);
    const std::optional<std::string> id = ask_company_id(rt);
    leave_company(bench);
    if (!id) break;
    if (take_up_company(bench, *id)) run_fixes(bench);
  }
}

}  // namespace qta::fixes
