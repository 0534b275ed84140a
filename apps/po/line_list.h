#pragma once

#include <string_view>

#include "records/po_records.h"
#include "runtime/table.h"

namespace qta::po {

// Shows an order's items in a window, three at a time, until F10.
void LISTLINES(const Table<PoLineRecord>& lines, std::string_view po_number);

}  // namespace qta::po
