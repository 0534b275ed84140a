/*
 * Opens a window that says the printer is not ready, and waits for a yes or no on whether printing
 * should continue.
 */
#include "driver/printer_error_window.h"

namespace qta::driver {
namespace {

constexpr int message_colour_group = 10;

}  // namespace

bool ask_to_continue_printing(Screen& screen, Console& console) {
  const ScopedWindow window(screen.windows(), {.top = 10,
                                               .left = 8,
                                               .bottom = 15,
                                               .right = 72,
                                               .title = " PRINTER ERROR ",
                                               .colour_group = message_colour_group,
                                               .cursor = true});
  // Without a window the question cannot be seen, so the answer is no.
  if (!window) return false;
  window->says(0, 1, "PRINTER IS NOT READY - BE SURE PRINTER IS ON LINE");
  window->says(2, 1, "DO YOU WISH TO CONTINUE PRINTING (Y/N): Y");
  // Puts the cursor back on the Y already shown, which is the answer that Enter accepts.
  window->at(window->row(), window->column() - 1);
  // Keys typed before the question appeared must not answer it.
  console.discard_keys();
  for (;;) {
    const Key pressed = screen.wait_key();
    if (pressed == key::enter || pressed == 'Y' || pressed == 'y') return true;
    if (pressed == key::escape || pressed == 'N' || pressed == 'n') return false;
  }
}

}  // namespace qta::driver
