#include "apps/common/data_directory.h"
#include "apps/utility/fixes/repairs.h"
#include "apps/utility/fixes/support_password.h"
#include "apps/utility/utility_frame.h"
#include "records/configuration.h"
#include "runtime/disks.h"
#include "runtime/list_menu.h"

namespace qta::fixes {
namespace {

// An installed module, or nothing when the list is left.
std::optional<Module> choose_module(Workbench& bench) {
  const MenuDefinition definition = "02Y00021061515600108GARIPFJO< Select Module >";
  MenuItems items;
  for (Module module : printing_modules) {
    const std::string name = name_of(module) + (module == Module::ar ? "/Invoicing" : "");
    items.push_back(padded(std::string(" ") + definition.hot_keys[items.size()] + " - " + name, 39) +
                    "<011>");
  }
  for (;;) {
    rt_show(bench.rt, "[M0501KL]<>");
    const int choice = choose_from(bench.rt, definition, items);
    if (choice == list_result::escape) return std::nullopt;
    if (bench.has_module(printing_modules.at(choice - 1))) return printing_modules.at(choice - 1);
  }
}

std::optional<std::string> ask_path(Runtime& rt, Module module) {
  const std::string field = "[M0901KL]" + data_path_question + "[H]<C102030012";
  for (;;) {
    std::string path =
        padded(default_data_path(rt_curpath(rt), rt.common.company_id, module), data_path_length);
    if (!rt_inputfield(rt, field + ">", path).accepted()) return std::nullopt;
    switch (prepare_data_directory(rt, path)) {
      case DataDirectory::ready: rt_show(rt, field + "!", path); return path;
      case DataDirectory::invalid: rt_message(rt, "Invalid Path Name...please reenter"); break;
      case DataDirectory::not_created: rt_message(rt, "Unable to create new directory "); break;
      case DataDirectory::declined: break;
    }
  }
}

}  // namespace

void change_data_path(Workbench& bench) {
  Runtime& rt = bench.rt;
  open_company_file(rt);
  const std::optional<Module> module = choose_module(bench);
  if (!module) return;
  const ModuleHold hold(rt, *module, ModuleHold::Invoicing::included);
  if (!hold) return;

  rt_show(rt, "[M0501KL]" + code_of(*module) + "<>");
  rt_show(rt, "[M0601KL]Current subdirectory path .....................................[H]<C072030!",
          bench.company().path(*module));
  const std::optional<std::string> path = ask_path(rt, *module);
  if (!path) return;

  auto company = companies(rt).find(rt.common.company_id);
  if (!company) end_utility(rt, "Cannot Read Company File for " + rt.common.company_id);
  company->set_path(*module, *path);
  if (module == Module::ar && company->installed(Module::si)) company->set_path(Module::si, *path);
  companies(rt).rewrite(*company);
  rt.common.company_rec = *company;
}

void show_passwords(Workbench& bench) {
  Runtime& rt = bench.rt;
  if (!passes_guard(rt, passwords_counter)) return;
  while (const std::optional<Module> module = choose_module(bench)) {
    const ModuleHold hold(rt, *module, ModuleHold::Invoicing::included);
    if (!hold || !bench.read_options(*module)) continue;
    const auto options = record_from<ModuleOptionsRecord>(bench.options);
    if (options.controller_password.blank() && options.operator_password.blank()) {
      rt_notice(rt, "No Passwords for this module ");
      continue;
    }
    rt_show(rt, "[M1001KL]Controller Password:  <A000008!", options.controller_password);
    rt_show(rt, "[M1201KL]Operator Password..:  <A000008!", options.operator_password);
    wait_at(rt, "[M1401KL]Press Enter to Continue..<I002601>");
  }
}

}  // namespace qta::fixes
