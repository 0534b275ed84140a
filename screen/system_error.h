#pragma once

#include "screen/desk.h"

namespace qta {

namespace system_error_kind {
inline constexpr int printer = -1;  // only with the printer's error number
inline constexpr int unusual = 0;
inline constexpr int disk = 1;
}  // namespace system_error_kind

// Fills the window. The printer and disk texts leave the question to the caller and answer 0; the
// report of any other error waits for Enter or Esc and answers with that key.
int show_system_error(Desk& desk, TextWindow& window, int error_number, int kind);

// Reports a form_error in a window of its own, which does not disturb the program's window 10.
void report_form_error(Desk& desk, int number);

}  // namespace qta
