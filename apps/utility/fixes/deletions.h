#pragma once

#include "apps/utility/fixes/workbench.h"

// Each deletes a master record that its module would not give up, with all that hangs on it. The module's
// options have been read, and its files are held.

namespace qta::fixes {

void delete_vendor(Workbench& bench);
void delete_customer(Workbench& bench);
void delete_item(Workbench& bench);
void delete_employee(Workbench& bench);
void delete_asset(Workbench& bench);

}  // namespace qta::fixes
