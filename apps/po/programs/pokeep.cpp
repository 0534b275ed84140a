/*
 * Starts the maintenance program by handing POKEEP to the application frame.
 */
#include "apps/po/maintenance.h"
#include "runtime/frame.h"

extern "C" int qta_program_entry(qta::Station& station, const qta::ProgramStart&) {
  return qta::run_application(station, qta::po::POKEEP);
}
