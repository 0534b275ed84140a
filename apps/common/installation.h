#pragma once

#include <functional>
#include <string>

#include "runtime/runtime.h"

// The end of a module's installation for the current company, which the main menu begins and the module's
// options program finishes.

namespace qta {

inline bool being_installed(const Runtime& rt, Module module) {
  return rt.common.company_rec.flag(module) == module_state::being_installed;
}

void show_creating(Runtime& rt, const std::string& file_description);

// These three close all files. Each answers false, with nothing changed, when the user would not wait for the
// company record.
[[nodiscard]] bool mark_installed(Runtime& rt, Module module);
// Marks the module as not installed and forgets its directory.
bool cancel_installation(Runtime& rt, Module module);
// The same, and deletes its options.
bool undo_installation(Runtime& rt, Module module);

// Runs the program, and `reset` when a hang-up ends it: nobody could enter or activate a module that stayed
// marked as being installed.
void reset_on_hang_up(const std::function<void()>& program, const std::function<void()>& reset);

}  // namespace qta
