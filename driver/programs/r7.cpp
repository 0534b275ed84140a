#include "driver/command_loop.h"

int qta_program_entry(qta::Station& station, const qta::ProgramStart& start) {
  return qta::run_driver(station, start);
}
