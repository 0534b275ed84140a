/*
 * Describes the configuration files and opens them together. OPENCFGFILES picks one of the two
 * views of the system company file by purpose and passes five entries to a single rt_openfiles
 * call.
 */
#include "apps/utility/config/config_files.h"

#include "apps/utility/utility_frame.h"

namespace qta::config {

// header_slot takes its description from printer_setups, so printer_setups has to stay declared
// before it in the struct.
ConfigFiles::ConfigFiles(Runtime& rt)
    : types(rt, config_type_file_name, "QTVX Configuration Type File"),
      printer_setups(rt, system_company_file_name, "QTVX System Printer File", open_mode::exclusive),
      header_slot(rt, system_company_file_name, printer_setups.description, open_mode::plain_exclusive),
      module_printers(rt, module_printer_file_name, "QTVX Module Printer File"),
      companies(rt, company_file_name, "QTVX Company File"),
      supported_printers(rt, supported_printer_file_name, "QTVX Supported Printers File",
                         open_mode::shared_read) {}

ConfigFiles OPENCFGFILES(Runtime& rt, Purpose purpose) {
  const ConfigFiles files(rt);
  const FileEntry system_file =
      purpose == Purpose::types ? FileEntry(files.printer_setups) : FileEntry(files.header_slot);
  const auto failure = rt_openfiles(
      rt, {files.types, system_file, files.module_printers, files.companies, files.supported_printers});
  if (failure) end_utility(rt, failure->text());
  return files;
}

}  // namespace qta::config
