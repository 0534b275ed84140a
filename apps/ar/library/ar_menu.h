#pragma once

#include "apps/ar/library/shared_block.h"
#include "apps/common/program_switch.h"

namespace qta::ar {

// The program switch of receivables and invoicing. It gives back what the finished item held, resets an
// unfinished installation, and ends the program for the next one. It returns only when the running program
// is to serve the item that the common block then names.
void PGMSWITCH(ArSharedBlock& shared, ItemEnd end);

// Marks the running module as not installed if it is still being installed; invoicing goes with
// receivables. False when the user would not wait for the company record.
bool reset_unfinished_installation(Runtime& rt);

}  // namespace qta::ar
