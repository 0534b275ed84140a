#pragma once

#include "runtime/runtime.h"

namespace qta::menu {

enum class [[nodiscard]] Installation{failed, files_created, files_kept};

// Asks for the module's data directory, enters it in the company record, and copies the module's templates
// there unless the user keeps the files that it holds. The caller has the suite alone, sets the module's
// flag, and releases the semaphores that this takes.
Installation MADDMOD(Runtime& rt, Module module);

}  // namespace qta::menu
