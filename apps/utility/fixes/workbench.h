#pragma once

#include <string>
#include <vector>

#include "records/data_file_names.h"
#include "runtime/messages.h"
#include "runtime/table.h"

// What the fixes have in common. Whatever answers false here has told the user why.

namespace qta::fixes {

// The company is that of the common block.
struct Workbench {
  Runtime& rt;
  bool point_of_sale = false;
  bool data_changed = false;
  bool may_delete_employees = false;

  // Of the module whose options were read last.
  std::string options;
  DataFileNames names;

  const CompanyRecord& company() const { return rt.common.company_rec; }
  bool has_module(Module module) const;
  // A missing options file ends the program.
  bool read_options(Module module);

  // The company ID completes the description.
  KeyedFile file(const std::string& name, const std::string& description) const;
  bool open(const std::vector<FileEntry>& files) const;
};

Table<CompanyRecord> companies(Runtime& rt);
// Alone in the set. Without it the program ends.
void open_company_file(Runtime& rt);

// The record without a key at the start of a file. Nothing, after the message, when it cannot be read.
std::optional<std::string> read_header(const KeyedFile& file, RecordPosition position,
                                       const Message& failure);

// Has a module's files to itself for the length of a scope; with receivables, perhaps those of Invoicing too.
class ModuleHold {
 public:
  enum class Invoicing { left_alone, included };

  ModuleHold(Runtime& rt, Module module, Invoicing invoicing = Invoicing::left_alone);
  ~ModuleHold();
  ModuleHold(const ModuleHold&) = delete;
  ModuleHold& operator=(const ModuleHold&) = delete;

  explicit operator bool() const { return held_; }

 private:
  bool take(Module module);

  Runtime& rt_;
  bool held_;
};

}  // namespace qta::fixes
