/*
 * Hands the station to the receipts import and returns its result.
 */
#include "apps/import/receipts_import.h"
#include "platform/program_entry.h"

extern "C" int qta_program_entry(qta::Station& station, const qta::ProgramStart&) {
  return qta::imports::run_receipts_import(station);
}
