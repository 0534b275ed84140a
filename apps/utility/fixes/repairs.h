#pragma once

#include "apps/utility/fixes/workbench.h"

// The fixes that set single values.

namespace qta::fixes {

// For these the module's options have been read, and its files are held.
void reset_batch_number(Workbench& bench);
void fix_beginning_balance(Workbench& bench);
void fix_payroll_date(Workbench& bench);

// These ask for their module.
void reset_net_pending(Workbench& bench);
void change_data_path(Workbench& bench);
void show_passwords(Workbench& bench);

}  // namespace qta::fixes
