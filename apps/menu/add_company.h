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

// Takes out the record of the company `company_id` when it is marked as being added and no station holds
// its lock, which the host frees when a station dies. Answers whether it did.
bool forget_abandoned_company(Runtime& rt);

}  // namespace qta::menu
