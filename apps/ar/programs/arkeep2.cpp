/*
 * Gives the runtime its entry point, which runs ARKEEP2 on the station.
 */
#include "apps/ar/options/options_program.h"
#include "runtime/frame.h"

extern "C" int qta_program_entry(qta::Station& station, const qta::ProgramStart&) {
  return qta::run_application(station, qta::ar::ARKEEP2);
}
