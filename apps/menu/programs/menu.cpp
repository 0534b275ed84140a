/*
 * Runs MSTART inside run_application, giving it the command tail from the start.
 */
#include "apps/menu/start_up.h"
#include "runtime/frame.h"

extern "C" int qta_program_entry(qta::Station& station, const qta::ProgramStart& start) {
  return qta::run_application(station, [&](qta::Runtime& rt) { qta::menu::MSTART(rt, start.tail); });
}
