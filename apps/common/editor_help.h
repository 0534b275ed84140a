#pragma once

#include <string>

#include "runtime/runtime.h"

namespace qta {

// The text editor's help window. It shows a text of that file ("AROPTS.MSG") page by page until Enter, and
// puts the screen back as it was.
void show_editor_help(Runtime& rt, const std::string& help_file, const std::string& help_key);

}  // namespace qta
