#pragma once

#include "records/printer_setup.h"
#include "runtime/table.h"

namespace qta::config {

// Edits the four printers of a configuration type until F10. Writing the record is the caller's work.
void PRINTERSETUP(Runtime& rt, PrinterSetup& setup, const Table<SupportedPrinterRecord>& models);

}  // namespace qta::config
