/*
 * Ties begin_program and end_program of the driver to the life of this object, so that a program
 * counts as running from construction to destruction.
 */
#include "driver/installed_driver.h"

#include "driver/driver.h"

namespace qta {

InstalledDriver::InstalledDriver(Station& station) : driver_(std::make_unique<Driver>(station)) {
  driver_->begin_program();
}

InstalledDriver::~InstalledDriver() { driver_->end_program(); }

DriverServices& InstalledDriver::services() { return *driver_; }

// The command is taken last, so begin_program must leave it alone.
std::optional<std::string> InstalledDriver::next_program() {
  driver_->end_program();
  driver_->begin_program();
  return driver_->take_next_command();
}

}  // namespace qta
