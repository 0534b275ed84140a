/*
 * Checks the form of configuration types and builds a module's starting printer choices.
 */
#include "records/configuration.h"

namespace qta {

bool is_valid_config_type(std::string_view type) {
  const auto allowed = [](char character) { return is_capital(character) || is_digit(character); };
  return type.size() == 2 && allowed(type[0]) && allowed(type[1]);
}

ModulePrinterRecord default_module_printers(std::string_view config_type, Module module) {
  ModulePrinterRecord record;
  record.config_type = config_type;
  record.module_code = code_of(module);
  // Sized from the field itself, so that all 40 report positions hold '1'.
  record.report_printers = std::string(record.report_printers.size(), '1');
  return record;
}

}  // namespace qta
