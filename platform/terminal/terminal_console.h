#pragma once

#include <memory>

#include "platform/console.h"

namespace qta {

// The console on the process's own terminal. Making it touches nothing; the first drawing or wait takes
// the terminal over, or throws StationExit when there is none. Destroying it gives the terminal back.
std::unique_ptr<Console> make_terminal_console(bool monochrome);

// The same on the terminal behind these descriptors, which stay the caller's and must outlive it.
// Only one console of a process may hold a terminal at a time.
std::unique_ptr<Console> make_terminal_console(int input, int output, bool monochrome);

}  // namespace qta
