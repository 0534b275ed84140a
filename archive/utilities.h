#pragma once

#include <string_view>

#include "platform/program_entry.h"

// The three archive utilities. Each returns its exit code or ends through one of platform/endings.h.

namespace qta::archive {

int run_backup(Station& station, const Arguments& arguments);   // QVBACK
int run_restore(Station& station, const Arguments& arguments);  // QVREST
int run_move(Station& station, const Arguments& arguments);     // QVMOVE

// The driver puts its own path into this environment variable of the utilities that it starts. The
// restore then takes the password from the system company file instead of asking for it.
inline constexpr std::string_view parent_program_variable = "QTA_PARENT";

}  // namespace qta::archive
