#pragma once

#include <optional>
#include <string>

#include "runtime/runtime.h"

// The options files of receivables and payables are brought up to the layout that their programs expect, once
// for each company. A mark in the file's header slot says that it has been done.

namespace qta::menu {

// Sets up those of the two files that the module uses. False, after a message, when one cannot be opened.
[[nodiscard]] bool QTIVINIT(Runtime& rt, Module module);

// The set-up of one options file, without the screen, for files that are known to be free. `customer_path` is
// the directory of the company's customers; a template has none.
void set_up_receivables(Runtime& rt, const std::string& options_file,
                        const std::optional<std::string>& customer_path);
void set_up_payables(Runtime& rt, const std::string& options_file);

}  // namespace qta::menu
