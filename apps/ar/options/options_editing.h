#pragma once

#include "apps/ar/library/shared_block.h"
#include "runtime/table.h"

namespace qta::ar {

// Leads through the module options, the dunning messages and the payment terms on a copy of the options,
// which is saved only when the last of them is accepted.
void edit_options(ArSharedBlock& shared, const Table<ArOptionsRecord>& file);

}  // namespace qta::ar
