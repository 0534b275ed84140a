/*
 * Runs MENDER inside the shared utility frame, which refuses as "Special Fix".
 */
#include "apps/utility/fixes/special_fixes.h"
#include "apps/utility/utility_frame.h"

extern "C" int qta_program_entry(qta::Station& station, const qta::ProgramStart&) {
  return qta::run_utility(station, "Special Fix", qta::fixes::MENDER);
}
