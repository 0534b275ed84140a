/*
 * Installs a module for the current company. MADDMOD settles the directory, and install_in enters
 * it in the company record, keeps other users out, looks for existing files and copies the
 * templates. An empty result from install_in sends the user back to the directory question, while
 * the Installation values end the work. Invoicing takes the directory of receivables and copies no
 * options file. Nothing is rolled back on failure: the path stays in the record and files already
 * copied stay on the disk.
 */
#include "apps/menu/install_module.h"

#include "apps/common/company_file.h"
#include "apps/common/data_directory.h"
#include "apps/common/semaphores.h"
#include "apps/menu/company_files.h"
#include "apps/menu/module_entry.h"
#include "driver/services.h"
#include "runtime/disks.h"

namespace qta::menu {
namespace {

// A table that a module keeps beside its options.
struct FixedFile {
  Module module;
  const char* template_name;
  const char* base_name;  // the company ID completes it
  const char* window;
  const char* description;
};

// A module may have several rows, as fixed assets has, or none; copy_fixed_files copies every row
// that matches.
constexpr FixedFile fixed_files[] = {
    {Module::pr, "PRTAX.DAT", "PRTAX.D", "080320202262<>", "Payroll Tax File"},
    {Module::fa, "FATAX.DAT", "FATAX.D", "080320162266<>", "Fixed Assets Tax File"},
    {Module::fa, "FACLS.D@@", "FACLS.D", "080320162266<>", "Fixed Assets Class File"},
};

// An invalid or declined directory brings the question back. Nothing is returned when the user
// leaves the field or the directory cannot be created.
std::optional<std::string> ask_directory(Runtime& rt, Module module) {
  const Window window(rt, "080219052475<>");
  for (;;) {
    // Built anew in each round, so a refused entry is replaced by the default. The padding gives
    // the input field its full length to edit.
    std::string path =
        padded(default_data_path(rt_curpath(rt), rt.common.company_id, module), data_path_length);
    if (!rt_inputfield(rt, "[W08M0202KL]" + data_path_question + "[H]<C032030009>", path).accepted()) {
      return std::nullopt;
    }
    switch (prepare_data_directory(rt, path)) {
      case DataDirectory::ready: return path;
      case DataDirectory::invalid: rt_message(rt, coded(5)); break;
      case DataDirectory::declined: break;
      case DataDirectory::not_created: rt_message(rt, coded(94)); return std::nullopt;
    }
  }
}

// Stops at the first hold that fails and does not give back those already taken. The message here
// covers the last step alone.
bool keep_others_out(Runtime& rt, Module module, const std::string& path) {
  if (!take_access_file(rt, module) || !hold_off_consolidation(rt, module)) return false;
  const std::string file = installation_semaphore(path, module, rt.common.company_id);
  create_semaphore_file(rt, file, menu_semaphore_line);
  // The file has to exist before it can be taken, so it is created just above.
  if (SEMEXCLUSIVE(rt, file, rt.common.hand_over.sem_install) == Semaphore::taken) return true;
  rt_message(
      rt, name_of(module) +
              " is being accessed by another user. Installation cannot be run until the user has finished.");
  return false;
}

bool has_all_files(Runtime& rt, Module module, const std::string& path, const ModuleOptions& options) {
  const std::string group =
      code_of(module) + "/" + rt.common.company_id + "," + options.file_generation.trimmed();
  const std::string list_file = require(rt.files().full_path("ARCH.LST"), "find ARCH.LST");
  // Anything short of a complete set counts as no, and install_in then copies the templates
  // without asking.
  return rt_checklist(rt, path, list_file, group) == list_check::all_present;
}

bool copy_template(Runtime& rt, const std::string& source, const std::string& target,
                   const std::string& failure) {
  // Asks about the target to learn whether its drive answers. Found and not found are both good
  // answers, so an existing target does not stop the copy; another error is taken as a drive that
  // is not ready.
  const int state = rt.driver().dsv_exists(target);
  if (state != service_ok && state != error_number(DosError::no_more_files) &&
      state != error_number(DosError::file_not_found)) {
    rt_message(rt, "Drive not ready");
    return false;
  }
  if (rt_copyfile(rt, source, target) == service_ok) return true;
  rt_message(rt, failure);
  return false;
}

bool copy_options(Runtime& rt, Module module, const std::string& path) {
  // Invoicing works with the options of receivables and has no template to copy.
  if (module == Module::si) return true;
  const CommonBlock& common = rt.common;
  // The ledger has a template for each account size: with "5" the source name ends in "COMP5.D@@".
  // For other modules the digits are empty.
  const std::string digits = module == Module::gl ? common.company_rec.account_digits.str() : "";
  const std::string source = code_of(module) + "COMP" + digits + ".D@@";
  const std::string target = options_file_name(path, module, common.company_id);
  const std::string failure = "CANNOT CREATE " + code_of(module) + " OPTIONS FILE FOR " + common.company_id;
  // The data file and its index belong together, so failure of either fails the step.
  return copy_template(rt, source, target, failure) &&
         copy_template(rt, index_name_of(source), index_name_of(target), failure);
}

// True as well for a module without rows. The first failed copy ends the loop.
bool copy_fixed_files(Runtime& rt, Module module, const std::string& path) {
  for (const FixedFile& file : fixed_files) {
    if (file.module != module) continue;
    const Window window(rt, file.window);
    rt_show(rt, std::string("[W08M0102KH]Please Wait...Copying ") + file.description + "<>");
    const std::string source = file.template_name;
    const std::string failure = "Cannot copy " + source + " file to " + name_of(module) + " directory.";
    if (!copy_template(rt, source, path + file.base_name + rt.common.company_id, failure)) return false;
  }
  return true;
}

// Nothing when the user goes back to the choice of directory.
std::optional<Installation> install_in(Runtime& rt, Module module, const std::string& path) {
  const auto enter_path = [&](CompanyRecord& company) { company.set_path(module, path); };
  // The record comes first because read_module_options finds the module's directory there.
  if (!change_company_record(rt, enter_path) || !keep_others_out(rt, module, path))
    return Installation::failed;

  if (rt_exists(rt, options_file_name(path, module, rt.common.company_id))) {
    const std::optional<ModuleOptions> options = read_module_options(rt, module);
    // Options that exist but cannot be read end the installation instead of being overwritten.
    if (!options) return Installation::failed;
    if (has_all_files(rt, module, path, *options)) {
      const Answer replace =
          ask(rt, module_title(module) + " files for Company " + rt.common.company_id + " already exist.",
              "03K][H]Do you want to delete the old files and create new files (Y/N)..:<Y006901013>", false);
      // Leaving the question returns to the choice of directory, "no" keeps the files, and "yes"
      // goes on to the copying below.
      if (!replace.accepted()) return std::nullopt;
      if (replace.no()) return Installation::files_kept;
    }
  }
  const bool copied = copy_options(rt, module, path) && copy_fixed_files(rt, module, path);
  return copied ? Installation::files_created : Installation::failed;
}

}  // namespace

Installation MADDMOD(Runtime& rt, Module module) {
  if (module == Module::si) {
    // There was no directory question to go back to, so an empty result counts as failed.
    return install_in(rt, module, rt.common.company_rec.path(Module::ar)).value_or(Installation::failed);
  }
  while (const std::optional<std::string> path = ask_directory(rt, module)) {
    if (const std::optional<Installation> result = install_in(rt, module, *path)) return *result;
  }
  return Installation::failed;
}

}  // namespace qta::menu
