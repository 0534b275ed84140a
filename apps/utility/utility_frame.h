#pragma once

#include <functional>
#include <string>

#include "platform/program_entry.h"
#include "runtime/messages.h"

namespace qta {

// Runs a system utility, which needs the suite to itself and names no next program. `name` is what its
// refusal calls it: "Config". SYSTEM.SEM stays held until the launcher ends. The screen is cleared at the
// end.
int run_utility(Station& station, const std::string& name, const std::function<void(Runtime&)>& body);

// Ends the utility from anywhere, after a message if one is given.
[[noreturn]] void end_utility(Runtime& rt);
[[noreturn]] void end_utility(Runtime& rt, const Message& last_words);

}  // namespace qta
