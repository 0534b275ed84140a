/*
 * Runs XFERMAIN inside the shared utility frame, which refuses as "Transfer".
 */
#include "apps/utility/transfer/transfer_program.h"
#include "apps/utility/utility_frame.h"

extern "C" int qta_program_entry(qta::Station& station, const qta::ProgramStart&) {
  return qta::run_utility(station, "Transfer", qta::transfer::XFERMAIN);
}
