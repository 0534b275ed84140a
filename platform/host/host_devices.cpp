/*
 * Builds a station's drives, ports and program runner from its configuration and then moves to the
 * starting directory. The drives must be mounted before the working directory can be expressed as
 * a DOS path on one of them.
 */
#include "platform/host/host_devices.h"

#include <unistd.h>

#include <array>
#include <fstream>

#include "platform/diskette/diskette_drive.h"
#include "platform/endings.h"
#include "platform/host/host_drive.h"
#include "platform/host/posix.h"

namespace qta::host {
namespace {

std::unique_ptr<Drive> make_drive(const DriveSetting& setting, Clock& clock,
                                  const DriveWrapper& wrap_fixed_drive) {
  if (setting.kind != DriveKind::fixed) return make_diskette_drive(setting.kind, setting.path, clock);
  auto drive = std::make_unique<HostDrive>(setting.path, clock);
  // Diskette drives have returned above, so the wrapper gets fixed drives only.
  if (wrap_fixed_drive) return wrap_fixed_drive(std::move(drive));
  return drive;
}

std::string host_name() {
  // gethostname need not end a name that it cuts off, so the last byte is withheld from it and
  // stays zero.
  std::array<char, 256> name{};
  return ::gethostname(name.data(), name.size() - 1) == 0 ? std::string(name.data()) : std::string();
}

// Changes with every start of the machine.
std::string boot_identity() {
  std::ifstream source("/proc/sys/kernel/random/boot_id");
  std::string identity;
  std::getline(source, identity);
  return identity;
}

}  // namespace

// Members are built in the order of their declaration, so files exists before programs is handed
// it.
HostDevices::HostDevices(Station& station, Clock& clock, const StationConfig& config,
                         const std::string& working_directory, const DriveWrapper& wrap_fixed_drive)
    : ports(config, station.environment),
      programs(station, files, {config.file, real_path(working_directory).value_or(working_directory)}) {
  station.machine.date_order = config.date_order;
  station.machine.name = host_name();
  station.machine.boot = boot_identity();
  for (const DriveSetting& setting : config.drives)
    files.mount(setting.letter, make_drive(setting, clock, wrap_fixed_drive));

  // The path begins with its drive letter, which is selected before the directory is changed.
  const auto start = files.dos_path(working_directory);
  if (!start || failed(files.select_drive(start->front())) || failed(files.change_directory(*start)))
    throw StationExit{1, "The directory " + working_directory + " cannot be reached on any drive of " +
                             config.file + ".\n"};
}

}  // namespace qta::host
