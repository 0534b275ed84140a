// Stands in for the driver: says what it finds, and ends with a semaphore in its hands or with a fatal error.

#include "engine/errors.h"
#include "platform/program_entry.h"
#include "server/gate.h"

int qta_program_entry(qta::Station& station, const qta::ProgramStart& start) {
  if (start.tail == " fatal") qta::kffatal(qta::Fatal::node_of_other_member);
  int handle = 0;
  const bool served = station.vectors.company_data != nullptr && station.vectors.gate->tsv_present() == 1 &&
                      station.vectors.gate->tsv_semexcl("PROBE.SEM", handle) == qta::SemaphoreStatus::ok;
  station.streams().write_output((served ? "served [" : "alone [") + std::string(start.tail) + "]");
  return 7;
}
