#pragma once

#include "platform/host/station_file_system.h"
#include "platform/host_station.h"

namespace qta::host {

// The environment variable that names a station's station.conf, for its child processes too.
inline constexpr const char* station_variable = "QTA_STATION";

class HostPrograms final : public Programs {
 public:
  // The place's paths are absolute. `files` is the station's own file system.
  HostPrograms(Station& station, StationFileSystem& files, StationPlace place)
      : station_(station), files_(files), place_(std::move(place)) {}

  DosResult<int> exec(std::string_view program, std::string_view tail,
                      const Environment* environment) override;
  std::optional<std::string> search(std::string_view file_name) override;
  std::vector<std::string> path_directories() override;
  std::string shell() override;

 private:
  struct ProgramFile {
    std::string host_path;
    std::string own_path;  // as the program is told: a DOS path where it has one
  };
  struct PathElement {
    std::string directory;
    bool on_a_drive;  // a DOS path if so, a host path if not
  };

  DosResult<ProgramFile> locate(std::string_view program);
  DosResult<int> load(const ProgramFile& file, std::string_view tail, const Environment* environment);
  DosResult<int> spawn(const ProgramFile& file, std::string_view tail, Environment environment);
  std::vector<PathElement> path_elements();
  bool is_dos_file(std::string_view path);

  Station& station_;
  StationFileSystem& files_;
  StationPlace place_;
};

}  // namespace qta::host
