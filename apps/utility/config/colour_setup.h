#pragma once

#include <string>

#include "records/configuration.h"
#include "runtime/runtime.h"

namespace qta::config {

inline const std::string colour_subject = "Change System Colors ";

// Lets the user change the type's colour set, which has been loaded for editing, and stores it at F10.
void COLORSETUP(Runtime& rt, const ConfigTypeRecord& type);

}  // namespace qta::config
