#pragma once

#include <optional>
#include <string>

#include "platform/program_entry.h"

namespace qta {

// The exit codes of PRECHECK.EXE. Readiness is not 0.
inline constexpr int CK_PLATFORM = 1;
inline constexpr int CK_READY = 2;
inline constexpr int CK_NOCONFIG = 4;

// The sentence that says what the machine lacks for running the suite, among it a current directory that
// cannot be written and a drive whose mount is known to be unsafe for several machines; nothing when it is
// fit.
std::optional<std::string> unmet_requirement(Station& station);

// The body of PRECHECK.EXE.
int run_start_up_check(Station& station, const Arguments& arguments);

}  // namespace qta
