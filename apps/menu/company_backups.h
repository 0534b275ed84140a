#pragma once

#include "runtime/runtime.h"

namespace qta::menu {

// Keeps the last five versions of the company file as COMPBAC.001 (the newest) to COMPBAC.005. The older
// ones move down only once a new copy is complete. Stations that start together take turns.
void keep_company_backups(Runtime& rt);

}  // namespace qta::menu
