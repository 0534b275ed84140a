/*
 * Hands out the file server's gate and the driver from the station's vectors, throwing
 * RuntimeError for a null one, so that callers need no test.
 */
#include "runtime/runtime.h"

namespace qta {

Gate& Runtime::gate() const {
  if (!station.vectors.gate) throw RuntimeError(status_number(ST_ERROR), "The file server is not running");
  return *station.vectors.gate;
}

DriverServices& Runtime::driver() const {
  if (!station.vectors.driver) throw RuntimeError(status_number(ST_ERROR), "The driver is not running");
  return *station.vectors.driver;
}

}  // namespace qta
