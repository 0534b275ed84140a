#pragma once

#include "records/configuration.h"
#include "runtime/plain_table.h"
#include "runtime/table.h"

namespace qta::config {

// The system company file is open either as a keyed file, for its printer records, or as a plain file, for
// the passwords in its header slot.
struct ConfigFiles {
  explicit ConfigFiles(Runtime& rt);

  Table<ConfigTypeRecord> types;
  Table<PrinterSetup> printer_setups;
  PlainFile header_slot;
  Table<ModulePrinterRecord> module_printers;
  Table<CompanyRecord> companies;
  Table<SupportedPrinterRecord> supported_printers;
};

enum class Purpose { types, passwords };

// Ends the program, after a message, when a file cannot be opened.
ConfigFiles OPENCFGFILES(Runtime& rt, Purpose purpose);

}  // namespace qta::config
