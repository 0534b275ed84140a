/*
 * Fills a window with the report of an error and, for the unusual kind, holds it until the user
 * answers. Texts are kept as mark-up and go through the display writer, while the error number and
 * the prompt are placed directly. Updates are turned off before the report is built, so whoever
 * takes over afterwards has to turn them on, as waiting for a key does.
 */
#include "screen/system_error.h"

#include "screen/display_text.h"
#include "screen/window_definition.h"

namespace qta {
namespace {

constexpr int printer_error_number = 72;
constexpr int form_error_base = 100;
constexpr std::string_view error_window = "101003052475< SYSTEM ERROR >";

constexpr std::string_view printer_text =
    "[M0101KH]PRINTER IS NOT READY - BE SURE PRINTER IS ON LINE"
    "[M0202]DO YOU WANT TO CONTINUE PRINTING (Y/N)?:<>";

constexpr std::string_view disk_text =
    "[M0402KH]DISK ERROR - SUGGESTED SOLUTIONS:"
    "[M0602]1. THERE IS NO DISK IN THE DISK DRIVE."
    "[M0802]2. THE DISK DRIVE DOOR IS NOT CLOSED."
    "[M1002]3. THE DISK IS WRITE PROTECTED."
    "[M1202]4. IF THE PROBLEM PERSISTS, CONTACT YOUR COMPUTER REPRESENTATIVE.<>";

constexpr std::string_view unusual_text =
    "[M0402KH]An unusual error has occurred.  Refer to the System Error Message   "
    "[M0502]appendix in your user guide for more information about the cause   "
    "[M0602]of the error and how to correct it."
    "[M0802]We suggest that you print a copy of this screen before you try to"
    "[M0902]go on, or write down the error number above.  If the error comes"
    "[M1002]back, your computer representative will need that number to find"
    "[M1102]its cause."
    "[M1402]In addition, note the following information:"
    "[M1504]1. The module and the menu item that you were using."
    "[M1604]2. The company that you were working on."
    "[M1704]3. The last keys that you pressed.<>";

void write(Desk& desk, TextWindow& window, std::string_view text) {
  MarkupReader reader(text);
  write_display_text(desk, window, reader);
}

}  // namespace

int show_system_error(Desk& desk, TextWindow& window, int error_number, int kind) {
  // Both must match: a printer kind with another number falls through to the unusual report and
  // waits for a key.
  if (kind == system_error_kind::printer && error_number == printer_error_number) {
    write(desk, window, printer_text);
    return 0;
  }

  desk.windows().update_off();
  window.says(1, 20, "* * * SYSTEM ERROR # " + std::to_string(error_number) + " * * *");
  if (kind == system_error_kind::disk) {
    // The screen appears together with the caller's question.
    write(desk, window, disk_text);
    return 0;
  }

  write(desk, window, unusual_text);
  window.says(19, 1, "PRESS THE 'ENTER' KEY TO CONTINUE ");
  // Other keys are swallowed, so the report cannot be dismissed by typing ahead with ordinary
  // characters.
  for (;;) {
    const Key pressed = desk.wait_key();
    if (pressed == key::enter || pressed == key::escape) return pressed;
  }
}

void report_form_error(Desk& desk, int number) {
  const ScopedWindow window(desk.windows(), parse_window_definition(error_window).spec);
  // Form error 5 is shown as number 105. If the window could not be opened the report is skipped,
  // and the caller still gets its error number.
  if (window) show_system_error(desk, *window, form_error_base + number, system_error_kind::unusual);
  // Runs whether or not the report was shown, because without a window no key is awaited that
  // would turn updates on.
  desk.windows().update_on();
}

}  // namespace qta
