#pragma once

#include <string_view>

#include "records/add_ons.h"
#include "runtime/runtime.h"

namespace qta {

// Whether the additional module is set up for the current company. Without a readable SUPPCOMP.DAT none is.
// The open files are left alone.
bool ADDONINSTALLED(Runtime& rt, std::string_view addon_code);

inline bool POSSETUP(Runtime& rt) { return ADDONINSTALLED(rt, point_of_sale_code); }

}  // namespace qta
