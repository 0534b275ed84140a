#pragma once

#include "apps/po/purchasing.h"

namespace qta::po {

// Edits which printer each report goes to on this terminal, under the lock of its record. False, after a
// message, when the record has disappeared.
[[nodiscard]] bool assign_printers(const Purchasing& module);

}  // namespace qta::po
