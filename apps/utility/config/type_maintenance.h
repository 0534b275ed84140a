#pragma once

#include "runtime/runtime.h"

namespace qta::config {

// Asks for one configuration type after another, to add, change or delete it. Returns at Esc; F10 ends the
// program.
void maintain_types(Runtime& rt);

}  // namespace qta::config
