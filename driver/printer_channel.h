#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "driver/printer_port.h"
#include "driver/screen_page.h"
#include "platform/station.h"
#include "screen/screen.h"

namespace qta::driver {

// QVPRN: carries what programs print to a port or to the screen. A port that stops taking bytes is given
// the printer's time-out, counted from its last success, before the user is asked whether to go on
// (printer_error_window.h).
class PrinterChannel {
 public:
  PrinterChannel(Station& station, Screen& screen)
      : station_(station), screen_(screen), page_(station.console()) {}

  // From now on everything but printing to the screen goes to LPT1 unguarded.
  void pass_through() { pass_through_ = true; }

  int select(std::string_view device, const PrinterEntry& entry);
  void reset() { answers_since_giving_up_.reset(); }
  PrintStatus print(std::string_view bytes);
  bool ready();
  PrintStatus end_job();
  void end_screen(bool discard_page);

  // Uncovers the program's windows while it prints to the screen.
  void give_screen_back() { page_.give_screen_back(); }
  // Hands over a job that a program left open, and asks the user nothing. The port stays selected.
  void end_program();

 private:
  bool guarded() const { return selected_.route == PrinterPort::Route::port && !pass_through_; }
  Port* port() const;
  PrintStatus print_to_screen(std::string_view bytes);
  std::size_t write_some(std::string_view bytes);
  bool close_job();
  // Within the time-out, after a pause; after it, when the user says so.
  bool should_try_again();

  Station& station_;
  Screen& screen_;
  ScreenPage page_;
  PrinterPort selected_;
  bool pass_through_ = false;
  std::int64_t timeout_microseconds_ = 0;
  std::optional<std::int64_t> last_success_;
  // Set from the moment the user chooses not to continue.
  std::optional<int> answers_since_giving_up_;
  // Esc in the page viewer: the rest of that report must not turn up on LPT1.
  bool interrupted_ = false;
  Port* job_port_ = nullptr;
};

}  // namespace qta::driver
