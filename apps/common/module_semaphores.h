#pragma once

#include <optional>
#include <string>

#include "runtime/runtime.h"

// A module's installation semaphore, whose handle lives in the module's slot of the hand-over block. A code
// that is not one of the nine data modules takes nothing.

namespace qta {

struct ModuleInfo {
  Module module;
  SemaphoreSlot& slot;
  std::string name;
};

std::optional<ModuleInfo> GETMODINFO(Runtime& rt, std::string_view code);

// What a program holds after it was refused the module for itself.
enum class AfterRefusal { share_again, hold_nothing };

// True when the program now has the module alone; otherwise the user has been told. Where even sharing it
// again is refused, the program leaves to the main menu.
[[nodiscard]] bool MODSEMEXCL(Runtime& rt, const std::string& data_path, std::string_view code,
                              AfterRefusal after_refusal = AfterRefusal::share_again);

// Returns only when the module is held shared; otherwise tells the user and leaves to the main menu.
void MODSEMSHARE(Runtime& rt, const std::string& data_path, std::string_view code);

// After the option that makes the running module change another one's files was switched: shares that
// module, or lets go of it. False, without a message, when the share is refused.
[[nodiscard]] bool follow_related_module(Runtime& rt, Module module, bool affected);

// Ends the program for the main menu itself, because the module's menu cannot be entered now.
[[noreturn]] void leave_module(Runtime& rt);

}  // namespace qta
