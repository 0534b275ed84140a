/*
 * Checks the station, installs the server and runs one program under it, with every failure on the
 * way ending in a message and abnormal_end_code.
 */
#include "server/launcher.h"

#include "server/change_journal.h"
#include "server/resident_server.h"
#include "server/start_up_check.h"
#include "support/text.h"

namespace qta {
namespace {

int end_abnormally(Station& station, const std::string& message) {
  station.streams().write_error(message + "\n\r\nAbnormal program termination\n");
  return abnormal_end_code;
}

std::string program_to_run(Station& station, const Arguments& arguments) {
  if (arguments.empty()) return "R7.RTM";
  const std::string& name = arguments.front();
  const bool wants_shell = equal_ignoring_case(name, "COMMAND") || equal_ignoring_case(name, "COMMAND.COM");
  return wants_shell ? station.programs().shell() : name;
}

std::string command_tail(const Arguments& arguments) {
  std::string tail;
  // Place 0 is the program itself, so "R7", "A", "B" gives " A B" with its leading blank, and an
  // empty list gives an empty tail.
  for (std::size_t place = 1; place < arguments.size(); ++place) tail += " " + arguments[place];
  return tail;
}

}  // namespace

int run_launcher(Station& station, const Arguments& arguments) {
  if (const auto complaint = unmet_requirement(station)) return end_abnormally(station, *complaint);
  if (const auto problem = server::journal_problem(station)) return end_abnormally(station, *problem);

  // This must stay a named local: it lives until the function returns, so the program runs with
  // the server in place. It is built only after both checks have passed.
  const ResidentServer server(station);
  const std::string program = program_to_run(station, arguments);
  if (!station.programs().exec(program, command_tail(arguments))) {
    return end_abnormally(station, "Error exec'ing " + program + ".");
  }
  return 0;
}

}  // namespace qta
