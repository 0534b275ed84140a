#include "apps/utility/fixes/workbench.h"

#include "apps/common/company_file.h"
#include "apps/common/semaphores.h"
#include "apps/utility/refusal.h"
#include "apps/utility/utility_frame.h"
#include "runtime/disks.h"

namespace qta::fixes {

Table<CompanyRecord> companies(Runtime& rt) { return company_table(rt, "Company File For "); }

void open_company_file(Runtime& rt) {
  if (auto failure = rt_openfiles(rt, {companies(rt)})) end_utility(rt, failure->text());
}

std::optional<std::string> read_header(const KeyedFile& file, RecordPosition position,
                                       const Message& failure) {
  std::string bytes;
  if (!attempt(file.runtime(), failure, [&] { bytes = file.rt_fetch(position); })) return std::nullopt;
  return bytes;
}

bool Workbench::has_module(Module module) const {
  return company().installed(module) || refuse(rt, "Module not installed..fix cannot be executed ");
}

bool Workbench::read_options(Module module) {
  const std::string code = code_of(module);
  names = {company().path(module), module, "", rt.common.company_id};
  const KeyedFile options_file(rt, options_file_name(names.path, module, names.company_id),
                               "Options File For  " + code);
  if (auto failure = rt_openfiles(rt, {options_file})) end_utility(rt, failure->text());
  const std::optional<std::string> record = options_file.try_read(code).bytes;
  if (!record) return refuse(rt, "Cannot read " + code + " Options File.");
  options = *record;
  names.generation = record_from<ModuleOptionsRecord>(options).file_generation;
  return true;
}

KeyedFile Workbench::file(const std::string& name, const std::string& description) const {
  return {rt, name, description + rt.common.company_id};
}

bool Workbench::open(const std::vector<FileEntry>& files) const {
  const std::optional<OpenFailure> failure = rt_openfiles(rt, files);
  return !failure || refuse(rt, failure->text());
}

ModuleHold::ModuleHold(Runtime& rt, Module module, Invoicing invoicing) : rt_(rt), held_(take(module)) {
  if (held_ && module == Module::ar && invoicing == Invoicing::included &&
      rt.common.company_rec.installed(Module::si)) {
    held_ = take(Module::si);
  }
  if (held_ && module == Module::gl &&
      SEMSHARED(rt, consolidation_semaphore, rt.common.hand_over.sem_glcons) != Semaphore::taken) {
    rt_message(
        rt, name_of(module) +
                " Consolidate Companies is being accessed by another user. This utility cannot be run until "
                "the user has finished.");
    held_ = false;
  }
}

ModuleHold::~ModuleHold() {
  SEMRELEASE(rt_, rt_.common.hand_over.sem_glcons);
  for (SemaphoreSlot& slot : rt_.common.hand_over.sem_related) SEMRELEASE(rt_, slot);
}

bool ModuleHold::take(Module module) {
  std::string path = rt_.common.company_rec.path(module);
  // Nobody can be working in a directory that is not there, and its path may be the very thing to be mended.
  if (!path.empty() && rt_checkpath(rt_, path) != path_check::present) return true;
  const std::string file = installation_semaphore(path, module, rt_.common.company_id);
  if (SEMEXCLUSIVE(rt_, file, rt_.common.hand_over.related(module)) == Semaphore::taken) return true;
  rt_message(
      rt_,
      "Another process is accessing " + name_of(module) +
          "'s data files. This utility cannot be run until the other process has finished. Press the F1 key "
          "for additional information.",
      prompt_enter_open + "500>");
  return false;
}

}  // namespace qta::fixes
