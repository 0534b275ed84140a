#pragma once

#include <array>
#include <string>

#include "records/keyed_layout.h"
#include "records/modules.h"
#include "support/fields.h"

namespace qta {

inline const std::string company_file_name = "COMP.D@@";

// A module's character in the company record.
namespace module_state {
inline constexpr char not_installed = 'N';
inline constexpr char being_installed = 'C';
inline constexpr char installed = 'Y';
// Only the modules' own programs set these.
inline constexpr char deinstalled = 'D';
inline constexpr char unavailable = 'I';
inline constexpr char held_by_program = 'P';
}  // namespace module_state

// One company of COMP.D@@. Key 1 is the company ID.
struct CompanyRecord {
  Text<2> company_id;                     //   0
  Text<25> company_name;                  //   2
  Text<25> address_line1;                 //  27
  Text<25> address_line2;                 //  52
  Text<25> address_line3;                 //  77
  Text<1> account_digits;                 // 102 "5" or "6"
  Text<1> backup_drive;                   // 103
  Text<5> backup_disk_size;               // 104 " 360K" ... "1.44M"; blank for a fixed disk
  Text<20> module_flags;                  // 109 a module_state for each module
  std::array<Text<30>, 20> module_paths;  // 129
  char adding_mark = ' ';                 // 729 'A' until the company's set-up has finished
  Text<20> unused;                        // 730

  char& flag(Module module) { return module_flags[module_slot(module)]; }
  char flag(Module module) const { return module_flags[module_slot(module)]; }
  bool installed(Module module) const { return flag(module) == module_state::installed; }
  // The module's data directory as a prefix: it ends with '\' or is empty.
  std::string path(Module module) const { return trimmed(module_paths.at(module_slot(module))); }
  void set_path(Module module, std::string_view path) { module_paths.at(module_slot(module)) = path; }

  static KeyedLayout layout() { return {750, 2048, {unique_key(2)}}; }
  KeyTexts keys() const { return {company_id.str()}; }
};
static_assert(sizeof(CompanyRecord) == 750);

// How every module's options record begins. Key 1 is the module code.
struct ModuleOptionsRecord {
  Text<2> module_code;          //  0
  Text<8> controller_password;  //  2
  Text<8> operator_password;    // 10
  char module_flag = ' ';       // 18
  Text<3> module_defined;       // 19
  Text<2> file_generation;      // 22
  Text<2> current_period;       // 24
};
static_assert(sizeof(ModuleOptionsRecord) == 26);

// Invoicing keeps its options in the receivables file.
inline Module options_owner(Module module) { return module == Module::si ? Module::ar : module; }

inline std::string options_file_name(const std::string& data_path, Module module,
                                     std::string_view company_id) {
  return data_path + code_of(options_owner(module)) + "COMP.D" + std::string(company_id);
}

}  // namespace qta
