#include "records/modules.h"

namespace qta {
namespace {

struct ModuleNames {
  std::string_view code;
  std::string_view name;
};

constexpr std::array<ModuleNames, 12> module_names = {{
    {"GL", "General Ledger"},
    {"AP", "Accounts Payable"},
    {"AR", "Accounts Receivable"},
    {"SI", "Invoicing"},
    {"IN", "Inventory"},
    {"PR", "Payroll"},
    {"FA", "Fixed Assets"},
    {"JC", "Job Cost"},
    {"PO", "Purchase Order"},
    {"UT", "Utilities"},
    {"KV", "Quernvale Data Query"},
    {"AO", "Additional Modules"},
}};

}  // namespace

std::string code_of(Module module) { return std::string(module_names.at(module_slot(module)).code); }

std::string name_of(Module module) { return std::string(module_names.at(module_slot(module)).name); }

std::optional<Module> module_with_code(std::string_view code) {
  for (std::size_t slot = 0; slot < module_names.size(); ++slot) {
    if (module_names[slot].code == code) return static_cast<Module>(slot + 1);
  }
  return std::nullopt;
}

}  // namespace qta
