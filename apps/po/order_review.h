#pragma once

#include "apps/po/purchasing.h"
#include "apps/po/purge.h"

namespace qta::po {

// Shows a closed or cancelled order and asks what is to become of it.
Verdict review_order(const Purchasing& module, const PoHeaderRecord& order);

}  // namespace qta::po
