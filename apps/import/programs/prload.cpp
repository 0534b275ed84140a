/*
 * Hands the station to the payroll import and returns its result.
 */
#include "apps/import/payroll_import.h"
#include "platform/program_entry.h"

extern "C" int qta_program_entry(qta::Station& station, const qta::ProgramStart&) {
  return qta::imports::run_payroll_import(station);
}
