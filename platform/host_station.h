#pragma once

#include <memory>
#include <string>

#include "platform/station.h"

namespace qta {

// Host paths. The working directory must lie in one of the file's drives.
struct StationPlace {
  std::string configuration_file;
  std::string working_directory;
};

// The process's working directory, with the file that QTA_STATION names or else the nearest station.conf
// at or above it. Throws StationExit when there is none.
StationPlace find_station_place();

// A station on the host's files, ports, clock, environment and standard streams. Without a console it
// gets the terminal, which it leaves alone until something is drawn. The process's own working directory
// is neither used nor changed. Throws StationExit, with a message for the user, when the place is unfit.
std::unique_ptr<Station> open_host_station(const StationPlace& place,
                                           std::unique_ptr<Console> console = nullptr);

}  // namespace qta
