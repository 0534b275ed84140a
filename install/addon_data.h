#pragma once

#include <string>

#include "platform/station.h"

namespace qta::install {

// Builds the data-query add-on's files in the station's current directory, from addon/ in the host
// directory `source_directory`. For a new installation. Throws std::runtime_error on any failure.
void install_addon(Station& station, const std::string& source_directory);

}  // namespace qta::install
