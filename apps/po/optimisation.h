#pragma once

#include "records/po_records.h"
#include "runtime/runtime.h"

namespace qta::po {

// Rewrites the three order files without the space of deleted records, and with new indexes. The caller has
// the module alone. When the user gives up or anything fails, they are told and no order is lost. All files
// are closed afterwards.
void optimise(Runtime& rt, const PoFileNames& names);

}  // namespace qta::po
