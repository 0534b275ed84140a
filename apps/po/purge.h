#pragma once

#include <functional>

#include "apps/po/order_files.h"

namespace qta::po {

enum class Verdict { purge, keep, abort };
using Judge = std::function<Verdict(const PoHeaderRecord&)>;

// Puts every order that can be purged before the judge, and deletes those it condemns with their lines.
// False when the judge aborted; what was deleted until then stays deleted.
[[nodiscard]] bool purge_orders(const OrderFiles& orders, const Judge& judge);

}  // namespace qta::po
