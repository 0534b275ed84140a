#pragma once

#include "driver/service_results.h"
#include "platform/ports.h"
#include "records/printer_setup.h"

namespace qta::driver {

// Where the printer channel leads.
struct PrinterPort {
  enum class Route {
    unguarded,  // straight to LPT1, without time-out or printer-error window
    screen,
    port,
  };

  Route route = Route::unguarded;
  PortKind kind = PortKind::parallel;
  int number = 1;
  // False for a port named PRN or AUX, which is taken to be ready until printing fails.
  bool reports_status = false;
};

// Reads an entry's port, and gives a serial one its line settings. Answers 0 or a printer_result;
// `port` changes only with 0.
int set_up_port(Ports& ports, const PrinterEntry& entry, PrinterPort& port);

// The serial and the parallel list each end at their first missing port.
PortAddresses port_addresses(Ports& ports);

}  // namespace qta::driver
