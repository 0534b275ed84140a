#pragma once

#include <string>
#include <string_view>

#include "runtime/runtime.h"

// Semaphores are files that the server holds open, so that they outlast the program that took them.

namespace qta {

inline const std::string system_semaphore = "SYSTEM.SEM";
inline const std::string consolidation_semaphore = "GLCONS.SEM";

// The one line of a semaphore file. Nothing reads it.
inline const std::string menu_semaphore_line = "Quernvale Tallyvane Accounting semaphore file.";
inline const std::string program_semaphore_line = "Quernvale Tallyvane III semaphore file.";

// Shared for ordinary work in a module, exclusive for work that needs it alone.
std::string installation_semaphore(const std::string& data_path, Module module, std::string_view company_id);
// Keeps the ledger, payroll, fixed assets and job cost to one user at a time.
std::string access_semaphore(const std::string& data_path, Module module);

enum class [[nodiscard]] Semaphore{taken = 0, refused = 1, no_server = 2};

// The slot receives the handle, or -1 after a refusal; whatever it held before is released first. The slot
// is usually one of the hand-over block's, and the block is then written back at once, so that the handle
// is never lost however the program ends.
Semaphore SEMEXCLUSIVE(Runtime& rt, const std::string& name, SemaphoreSlot& slot);
Semaphore SEMSHARED(Runtime& rt, const std::string& name, SemaphoreSlot& slot);
// Empties the slot. False when it held no handle that the server could close.
bool SEMRELEASE(Runtime& rt, SemaphoreSlot& slot);

// Creates a missing semaphore file with its line. A failure shows when the semaphore is taken.
void create_semaphore_file(Runtime& rt, const std::string& name,
                           const std::string& line = program_semaphore_line);

}  // namespace qta
