#pragma once

#include <string>
#include <vector>

#include "platform/drive.h"
#include "platform/ports.h"

namespace qta::host {

struct DriveSetting {
  char letter = 'C';
  DriveKind kind = DriveKind::fixed;
  std::string path;  // the directory, or a diskette's image or device
};

struct PortSetting {
  PortKind kind = PortKind::parallel;
  int number = 1;
  bool is_command = false;
  std::string target;  // a path, or a command for the host's shell
};

// What a station.conf says. All paths in it are absolute.
struct StationConfig {
  std::string file;
  std::vector<DriveSetting> drives;
  std::vector<PortSetting> ports;
  DateOrder date_order = DateOrder::month_day_year;
  bool monochrome = false;
  // The user has made sure that the drives are mounted so that every read sees what other machines wrote.
  bool shared_drive_checked = false;
};

// Throws StationExit, with a message that names the file and the line, when it is unreadable or wrong.
StationConfig read_station_config(const std::string& file);

}  // namespace qta::host
