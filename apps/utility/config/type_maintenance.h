#pragma once

#include "runtime/runtime.h"

namespace qta::config {

// Asks for one configuration type after another, to add, change or delete it. Returns at Esc; F10 ends the
// program. `monitor_type` is the last one read or entered, which a new type is offered.
void maintain_types(Runtime& rt, char& monitor_type);

}  // namespace qta::config
