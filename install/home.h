#pragma once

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

}  // namespace qta::install
