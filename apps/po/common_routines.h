#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "records/po_options.h"
#include "records/po_records.h"
#include "runtime/table.h"

// What the module's entry, receiving and report programs share with this one.

namespace qta::po {

// Whether one of the first `count` characters is not among the allowed ones.
bool HASBADCHAR(std::string_view text, std::string_view allowed, std::size_t count);

// The first key 1 that is the prefix followed by one of the characters, which are tried in their order.
std::optional<KeyEntry> HASKEYPREFIX(const KeyedFile& lines, std::string_view prefix,
                                     std::string_view characters);

inline RecordPosition ADDLINE(const Table<PoLineRecord>& lines, const PoLineRecord& line) {
  return lines.add(line);
}

enum class [[nodiscard]] Rekeyed{done = 0, key_1_failed = 1, key_2_failed = 2};

// Enters the line at that position under another kind, in keys 1 and 2. `old_key` is its key 1. The record
// itself is left to the caller.
Rekeyed REKEYLINE(const KeyedFile& lines, RecordPosition position, std::string_view old_key, char new_kind);

// Writes the item at which a list is to start over the first "@@" of its definition. False without one.
[[nodiscard]] bool MENUSTART(std::string& menu_def, int last_choice);

enum class InventoryAccess { shared = 0, deny_write = 1 };

// With the inventory interface on, closes `file` and opens the inventory options in it as a plain file.
// False, after a message, when another program stands in the way; other failures throw RuntimeError.
[[nodiscard]] bool OPENINOPTIONS(Runtime& rt, const PoOptionsRecord& options, InventoryAccess access,
                                 FileHandle& file);

}  // namespace qta::po
