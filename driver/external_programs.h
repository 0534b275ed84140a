#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "driver/service_results.h"
#include "platform/station.h"
#include "screen/screen.h"

namespace qta::driver {

inline constexpr int fatal_exit_code = 255;

// Unwinds the running program and ends the driver with fatal_exit_code.
struct DriverEnd {};

// Runs utilities and the shell for a program. Afterwards the screen, the current drive and the current
// directory are as before. When the driver's own program file has changed meanwhile, as a restore can
// make it, the programs beside it may no longer fit this driver: the user is told and DriverEnd is thrown.
class ExternalPrograms {
 public:
  ExternalPrograms(Station& station, Screen& screen, std::string driver_file)
      : station_(station), screen_(screen), driver_file_(std::move(driver_file)) {}

  int run_utility(Utility utility, std::string_view text);
  void run_shell();

 private:
  int run(const std::string& program, std::string_view text, Environment environment);
  std::optional<std::uint16_t> driver_check_sum();
  [[noreturn]] void end_driver();
  void wait_for_enter();

  Station& station_;
  Screen& screen_;
  std::string driver_file_;
};

}  // namespace qta::driver
