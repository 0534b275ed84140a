#pragma once

#include "runtime/runtime.h"

namespace qta::menu {

// Settles the configuration type and then asks for the company, which may be a new one. Returns with both in
// the common block; F10 ends the program.
void sign_on(Runtime& rt);

}  // namespace qta::menu
