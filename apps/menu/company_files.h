#pragma once

#include <optional>
#include <string>

#include "records/configuration.h"
#include "runtime/table.h"

// Opening the menu's files, and reading what it needs of a company and of a module's options.

namespace qta::menu {

Table<ConfigTypeRecord> config_types(Runtime& rt);
Table<CompanyRecord> companies(Runtime& rt);

// Opens those two. False after a message.
[[nodiscard]] bool open_system_files(Runtime& rt);
// Opens them or ends the suite, which cannot start without them.
void require_system_files(Runtime& rt);

// The first opening after the company is entered requires the system files; a later one that finds one
// that cannot be opened says so and goes on.
enum class Opening { first, again };

enum class [[nodiscard]] CompanyState{
    ready,           missing, being_added,
    no_system_files,  // this and the next come after a message
    unreadable,
};

// Opens the system files and reads the company `company_id` into the common block.
CompanyState MFILEOPN(Runtime& rt, Opening opening = Opening::again);

// A module's whole options record, of which the menu knows the head and a few flags.
struct ModuleOptions : ModuleOptionsRecord {
  std::string bytes;

  // The position counts from 1.
  bool flag_at(std::size_t position) const { return slice(bytes, position - 1, 1) == "Y"; }
};

// Why the options are read, which decides the words for a file that is missing or damaged.
enum class OptionsUse { entering_module, other };

// From the module's directory in the company record; Invoicing gets the record of receivables, with its own
// module flag. Nothing, after a message, when it cannot be read. Leaves all files closed.
std::optional<ModuleOptions> read_module_options(Runtime& rt, Module module,
                                                 OptionsUse use = OptionsUse::other);

}  // namespace qta::menu
