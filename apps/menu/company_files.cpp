/*
 * Opens the two system files, loads the current company's record into the common block and reads a
 * module's options. MFILEOPN relies on rt.common.company_id being set, and read_module_options on
 * the company record that MFILEOPN stores, because the options path comes from it. Failures are
 * shown to the user here, except that a missing company or one still being added is only reported
 * by the returned state.
 */
#include "apps/menu/company_files.h"

#include "apps/common/company_file.h"
#include "apps/menu/session.h"

namespace qta::menu {
namespace {

constexpr std::size_t invoicing_flag_position = 242;

std::optional<OpenFailure> open_both(Runtime& rt) {
  return rt_openfiles(rt, {config_types(rt), companies(rt)});
}

}  // namespace

Table<ConfigTypeRecord> config_types(Runtime& rt) {
  return {rt, config_type_file_name, "QTA Terminal ID File"};
}

Table<CompanyRecord> companies(Runtime& rt) { return company_table(rt, "QTA Company File"); }

bool open_system_files(Runtime& rt) {
  const std::optional<OpenFailure> failure = open_both(rt);
  if (failure) rt_message(rt, failure->text());
  return !failure;
}

void require_system_files(Runtime& rt) {
  if (const std::optional<OpenFailure> failure = open_both(rt)) end_suite(rt, failure->text());
}

// A failed first opening ends the suite, a failed repeat returns no_system_files, and with another
// value the files must be open already. The common block's company record and name change only on
// ready; otherwise they keep their previous contents.
CompanyState MFILEOPN(Runtime& rt, Opening opening) {
  if (opening == Opening::first) require_system_files(rt);
  if (opening == Opening::again && !open_system_files(rt)) return CompanyState::no_system_files;
  std::optional<CompanyRecord> company;
  try {
    company = companies(rt).find(rt.common.company_id);
  } catch (const FileError& error) {
    rt_message(rt, error.damaged() ? error.what()
                                   : "Cannot find QTA Company File record for " + rt.common.company_id);
    return CompanyState::unreadable;
  }
  if (!company) return CompanyState::missing;
  if (company->adding_mark == 'A') return CompanyState::being_added;
  rt.common.company_rec = *company;
  rt.common.company_name = trimmed(company->company_name);
  return CompanyState::ready;
}

std::optional<ModuleOptions> read_module_options(Runtime& rt, Module module, OptionsUse use) {
  const CommonBlock& common = rt.common;
  const bool entering = use == OptionsUse::entering_module;
  const KeyedFile file(rt, options_file_name(common.company_rec.path(module), module, common.company_id),
                       (entering ? "Module Options File For" : "Options File For") + module_title(module),
                       open_mode::shared_read);
  if (auto failure = rt_openfiles(rt, {file})) {
    rt_message(rt, failure->text());
    return std::nullopt;
  }
  const KeyedFile::Reading record = file.try_read(code_of(options_owner(module)));
  // The result is already in record, so the files are closed before a message can wait for the
  // user.
  rt_closeall(rt);
  if (!record.bytes) {
    // A damage text takes precedence over the general messages.
    if (!record.damage.empty()) {
      rt_message(rt, record.damage);
    } else {
      rt_message(rt, entering && record.unreadable
                         ? "Cannot find Module Options record for " + name_of(module)
                         : "Cannot read " + module_title(module) + " Options File.");
    }
    return std::nullopt;
  }

  ModuleOptions options{record_from<ModuleOptionsRecord>(*record.bytes), *record.bytes};
  // The flag comes from the raw bytes, padded first so that a short record still has a character
  // there. The position counts from 1: 242 is index 241.
  if (module == Module::si) options.module_flag = padded(options.bytes, invoicing_flag_position).back();
  return options;
}

}  // namespace qta::menu
