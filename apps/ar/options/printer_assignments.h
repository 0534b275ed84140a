#pragma once

#include "apps/ar/library/shared_block.h"
#include "records/configuration.h"
#include "runtime/table.h"

namespace qta::ar {

// Lets the user choose this terminal's printer for each report, in the open file.
void PRINTERASSIGN(ArSharedBlock& shared, const Table<ModulePrinterRecord>& file);

}  // namespace qta::ar
