/*
 * Runs a list of programs one after another with the driver's services installed around each. The
 * start checks come before the Driver is built, so a refusal only needs the station's console and
 * error stream. Each program runs inside a scope that installs and removes the services, and
 * afterwards the loop asks whether it named a new list. A standard exception from a program is
 * shown and the list goes on, whereas DriverEnd caught by the loop ends it with the fatal exit
 * code.
 */
#include "driver/command_loop.h"

#include <exception>

#include "driver/command_list.h"
#include "driver/driver.h"

namespace qta {
namespace {

constexpr int paragraphs_needed = 0x3180;
constexpr int bytes_per_paragraph = 16;
constexpr TextAttribute plain = 0x07;

// The run-time module's number for a fault inside a program.
constexpr int internal_error = 51;
constexpr int unusual_error_kind = 0;

std::string own_file_name(const Station& station, std::string_view path) {
  // DOS before version 3 does not tell a program its own path, so the usual name has to serve.
  if (station.machine.dos_major < 3) return std::string(Driver::usual_file_name);
  // "C:\QT\R7.RTM" gives "R7.RTM". With no separator, npos + 1 is 0 and the whole path is kept.
  return std::string(path.substr(path.find_last_of("\\:") + 1));
}

std::optional<std::string> reason_not_to_start(Station& station, const std::string& own_file) {
  if (!station.files().open(own_file, {})) {
    return "R7.RTM must be in the current directory when you run Quernvale Tallyvane III.";
  }
  // The shortfall is in paragraphs of 16 bytes: with 12000 free of the 12672 needed, the message
  // asks for 10752 bytes.
  if (const int shortfall = paragraphs_needed - station.machine.free_paragraphs; shortfall > 0) {
    return "Need " + std::to_string(shortfall * bytes_per_paragraph) +
           " bytes more memory free to run Quernvale Tallyvane III.";
  }
  return std::nullopt;
}

int refuse_to_start(Station& station, const std::string& reason) {
  station.streams().write_error(reason + "\r\n");
  Console& console = station.console();
  const std::string prompt = "PRESS " + enter_symbol + " TO END.";
  console.clear();
  console.bell();
  console.write(0, 0, reason, plain);
  console.write(1, 0, prompt, plain);
  console.set_cursor({1, static_cast<int>(prompt.size())});
  console.wait_key();
  console.clear();
  return driver::fatal_exit_code;
}

// For an error that the program did not trap itself.
void report_untrapped_error(Driver& services) {
  services.close_program_windows();
  services.dsv_markup(MarkupOperation::open_window, "101003052475< SYSTEM ERROR >");
  services.dsv_syserror(internal_error, unusual_error_kind);
}

void run_command(Station& station, Driver& services, const driver::Command& command) {
  if (command.program.empty()) return;
  // Stands outside the try block, so the services are still installed while the handler reports
  // the error, and are removed after it.
  const Driver::ProgramScope scope(services);
  try {
    // A program that cannot be started is passed over, and exit codes mean nothing to the list.
    static_cast<void>(station.programs().exec(command.program, command.tail));
  } catch (const std::exception&) {
    report_untrapped_error(services);
  }
}

}  // namespace

int run_driver(Station& station, const ProgramStart& start) {
  const std::string own_file = own_file_name(station, start.path);
  if (const auto reason = reason_not_to_start(station, own_file)) return refuse_to_start(station, *reason);

  Driver services(station, own_file);
  try {
    for (driver::CommandList commands(start.tail); const auto command = commands.take();) {
      run_command(station, services, *command);
      // The new list replaces what was left: if A in "A;B;C" names "D", then D runs next and B and
      // C are dropped. A list named by the last program keeps the loop going.
      if (auto next = services.take_next_command()) commands.replace(std::move(*next));
    }
  } catch (const driver::DriverEnd&) {
    return driver::fatal_exit_code;
  }
  return 0;
}

}  // namespace qta
