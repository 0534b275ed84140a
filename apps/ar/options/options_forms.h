#pragma once

#include "apps/ar/options/verdict.h"
#include "records/ar_options.h"

// Each shows its part of an editable record and lets the user change it. Neither writes to a file.

namespace qta::ar {

Verdict review_module_options(Runtime& rt, ArOptionsRecord& options);
Verdict review_payment_terms(Runtime& rt, ArOptionsRecord& options);

}  // namespace qta::ar
