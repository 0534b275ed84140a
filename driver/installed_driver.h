#pragma once

#include <memory>
#include <optional>
#include <string>

#include "driver/services.h"
#include "platform/station.h"

namespace qta {

class Driver;

// The driver's services on a station without its command loop, for calling application code directly:
//
//   InstalledDriver driver(station);  // station.vectors.driver is set until this goes
//   run_main_menu(station);
//   EXPECT_EQ(driver.next_program(), "GLWORK.RTM;MENU.RTM");
class InstalledDriver {
 public:
  explicit InstalledDriver(Station& station);
  ~InstalledDriver();
  InstalledDriver(const InstalledDriver&) = delete;
  InstalledDriver& operator=(const InstalledDriver&) = delete;

  DriverServices& services();
  DriverServices* operator->() { return &services(); }

  // Does what the command loop does between two programs, and returns the command list that the first named.
  std::optional<std::string> next_program();

 private:
  std::unique_ptr<Driver> driver_;
};

}  // namespace qta
