#pragma once

#include <optional>
#include <string>

#include "records/configuration.h"
#include "runtime/table.h"

// Keeps two users from changing the running module's options at once. Invoicing counts as receivables.

namespace qta {

// Closes all files, then keeps every other program from opening the options file for update for as long as
// the handle lives. When one has it open already, the user is told and the menu item is abandoned.
[[nodiscard]] FileHandle LOCKOPTFILE(Runtime& rt, const std::string& data_path);

// This terminal's printer assignments as they are now, held against other stations while the value lives.
struct HeldPrinters {
  Row<ModulePrinterRecord> record;
  RecordLock lock;  // none in a single-user installation
};

// Nothing when the open file has no such record or another station holds it. It gives no message.
[[nodiscard]] std::optional<HeldPrinters> LOCKOPTREC(Runtime& rt, const Table<ModulePrinterRecord>& file);

}  // namespace qta
