/*
 * Works out which modules can be transferred and builds the copy command and company record for
 * them, without touching a file. Invoicing travels inside the receivables entry throughout: in the
 * plan, in the command and when the record is marked.
 */
#include "apps/utility/transfer/transfer_plan.h"

#include "apps/common/data_directory.h"
#include "apps/common/installation.h"

namespace qta::transfer {

std::string ModuleTransfer::name() const {
  return name_of(module) + (module == Module::ar ? "/Invoicing" : "");
}

std::vector<ModuleTransfer> plan_transfers(const CompanyRecord& source,
                                           const std::string& program_directory) {
  // A module counts only when it is both installed and has a path, as the path becomes the source
  // of the copy.
  const auto has = [&](Module module) { return source.installed(module) && !source.path(module).empty(); };
  std::vector<ModuleTransfer> transfers;
  for (Module module : data_modules) {
    if (module == Module::si || !has(module)) continue;
    transfers.push_back(
        {.module = module,
         .with_invoicing = module == Module::ar && has(Module::si),
         .source_path = source.path(module),
         .destination_path = Text<30>(default_data_path(program_directory, source.company_id, module))});
  }
  return transfers;
}

std::string copy_command(const ModuleTransfer& transfer, const Request& request) {
  const std::string arguments = "/" + request.company_id + ",??,??";
  return transfer.source_path + "*.* " + transfer.destination_path.trimmed() + "*.*  /F @" +
         request.destination_directory + "ARCH.LST " + code_of(transfer.module) + arguments +
         (transfer.with_invoicing ? " SI" + arguments : "");
}

CompanyRecord company_without_modules(CompanyRecord source) {
  without_modules(source);
  source.adding_mark = ' ';
  return source;
}

void mark_transferred(CompanyRecord& company, const ModuleTransfer& transfer) {
  install_at(company, transfer.module, transfer.destination_path);
  if (transfer.with_invoicing) install_at(company, Module::si, transfer.destination_path);
}

}  // namespace qta::transfer
