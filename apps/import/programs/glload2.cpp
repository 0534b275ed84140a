/*
 * Runs the ledger import with the loader for prior periods and returns its result.
 */
#include "apps/import/ledger_import.h"
#include "platform/program_entry.h"

extern "C" int qta_program_entry(qta::Station& station, const qta::ProgramStart&) {
  return qta::imports::run_ledger_import(station, qta::imports::LedgerLoader::with_prior_periods);
}
