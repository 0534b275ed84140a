// A loadable program that reports how it was started and ends as its tail says.

#include <stdexcept>

#include "platform/endings.h"
#include "platform/program_entry.h"

int qta_program_entry(qta::Station& station, const qta::ProgramStart& start) {
  station.streams().write_output(std::string(start.path) + std::string(start.tail) +
                                 station.environment.get("WHO").value_or(""));
  station.files().set_critical_error_handler(
      [](const qta::CriticalError&) { return qta::CriticalAnswer::fail; });
  if (start.tail == " exit") throw qta::ProgramExit{7};
  if (start.tail == " stop") throw qta::StationExit{9, "The probe has stopped the station."};
  if (start.tail == " hang-up") throw qta::HangUp{};
  if (start.tail == " fault") throw std::runtime_error("fault");
  return 3;
}
