#pragma once

#include "screen/screen.h"

namespace qta::driver {

// Asks, over whatever the program shows, whether to go on printing to a printer that is not ready. True
// for Enter or Y, false for Esc or N, and false when the window cannot be opened.
bool ask_to_continue_printing(Screen& screen, Console& console);

}  // namespace qta::driver
