/*
 * Runs CFGMAIN inside the shared utility frame, which refuses as "Config".
 */
#include "apps/utility/config/configuration_program.h"
#include "apps/utility/utility_frame.h"

extern "C" int qta_program_entry(qta::Station& station, const qta::ProgramStart&) {
  return qta::run_utility(station, "Config", qta::config::CFGMAIN);
}
