#pragma once

#include "apps/po/purchasing.h"

// The screens of the options record. Each changes `options` only when the user accepts it, and tells whether
// they did. None writes the file.

namespace qta::po {

[[nodiscard]] bool edit_module_options(const Purchasing& module, PoOptionsRecord& options);
[[nodiscard]] bool edit_defaults(Runtime& rt, PoOptionsRecord& options);
[[nodiscard]] bool edit_backup_settings(Runtime& rt, PoOptionsRecord& options);

}  // namespace qta::po
