#include "apps/menu/company_files.h"

#include "apps/common/company_file.h"
#include "apps/menu/session.h"

namespace qta::menu {
namespace {

constexpr std::size_t invoicing_flag_position = 242;

}  // namespace

Table<ConfigTypeRecord> config_types(Runtime& rt) {
  return {rt, config_type_file_name, "QTA Terminal ID File"};
}

Table<CompanyRecord> companies(Runtime& rt) { return company_table(rt, "QTA Company File"); }

void open_system_files(Runtime& rt) {
  if (auto failure = rt_openfiles(rt, {config_types(rt), companies(rt)})) end_menu(rt, failure->text());
}

CompanyState MFILEOPN(Runtime& rt) {
  open_system_files(rt);
  const auto company = companies(rt).find(rt.common.company_id);
  if (!company) return CompanyState::missing;
  if (company->adding_mark == 'A') return CompanyState::being_added;
  rt.common.company_rec = *company;
  rt.common.company_name = trimmed(company->company_name);
  return CompanyState::ready;
}

std::optional<ModuleOptions> read_module_options(Runtime& rt, Module module) {
  const CommonBlock& common = rt.common;
  const KeyedFile file(rt, options_file_name(common.company_rec.path(module), module, common.company_id),
                       "Options File For" + module_title(module), open_mode::shared_read);
  if (auto failure = rt_openfiles(rt, {file})) {
    rt_message(rt, failure->text());
    return std::nullopt;
  }
  const std::optional<KeyEntry> key = file.find_key(code_of(options_owner(module)));
  const std::string bytes = key ? file.rt_fetch(key->position) : "";
  rt_closeall(rt);
  if (!key) {
    rt_message(rt, "Cannot read " + module_title(module) + " Options File.");
    return std::nullopt;
  }

  ModuleOptions options{record_from<ModuleOptionsRecord>(bytes), bytes};
  if (module == Module::si) options.module_flag = padded(bytes, invoicing_flag_position).back();
  return options;
}

}  // namespace qta::menu
