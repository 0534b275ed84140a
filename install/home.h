#pragma once

#include <stdexcept>
#include <string>

// An installation on the host: station.conf, and drive C with the program directory C:\QTA.

namespace qta::install {

// Lays out a new installation with its data, unless there is one. It is built beside its place and then moved
// there, so that an interruption never leaves half of one. `year` has two digits.
void create_home(const std::string& home, const std::string& source_directory, int year);

// Brings the messages and help texts, or the programs, up to date. A file that changed is replaced by
// renaming, so stations that are running go on undisturbed. Neither touches any data.
void refresh_messages(const std::string& home, const std::string& source_directory);
void refresh_programs(const std::string& home, const std::string& built_programs);

// A write failed because the disk has no room left.
class DiskFull : public std::runtime_error {
 public:
  explicit DiskFull(const std::string& directory);
};

// Whether the disk of the installation has too little room left for anything more.
bool disk_is_full(const std::string& home);

// What there was of an installation before a run that may fail.
struct HomeBefore {
  bool existed = false;
  bool had_station_file = false;
  bool had_drive_c = false;
};
HomeBefore look_at_home(const std::string& home);

// Removes what a failed run left half made. A new installation goes entirely, together with the directory
// when the run made that too; of one that was there, the files it was running with stay.
void take_back(const std::string& home, const HomeBefore& before);

}  // namespace qta::install
