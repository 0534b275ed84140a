#pragma once

#include <functional>

#include "platform/host/host_ports.h"
#include "platform/host/host_programs.h"
#include "platform/host/station_config.h"
#include "platform/host/station_file_system.h"

namespace qta::host {

// May put something of its own in front of a fixed drive.
using DriveWrapper = std::function<std::unique_ptr<Drive>(std::unique_ptr<Drive>)>;

// What station.conf gives a station: its drives, its ports and the means to run programs.
struct HostDevices {
  // Also sets the station's date order; nothing else of the station is used yet. Throws StationExit when
  // the working directory lies in no drive.
  HostDevices(Station& station, Clock& clock, const StationConfig& config,
              const std::string& working_directory, const DriveWrapper& wrap_fixed_drive = nullptr);

  StationFileSystem files;
  HostPorts ports;
  HostPrograms programs;
};

}  // namespace qta::host
