#pragma once

#include <string>

#include "runtime/runtime.h"

namespace qta::menu {

inline const std::string company_being_added =
    "Another user is currently adding this company to Quernvale Tallyvane Accounting. You cannot access this "
    "company until the user has finished.";

// Adds the company `company_id` to the open company file. Its record claims the ID against other stations
// while the form is filled in, and is taken out again unless the form is accepted, however it ends.
bool add_company(Runtime& rt);

}  // namespace qta::menu
