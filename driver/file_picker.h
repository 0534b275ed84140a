#pragma once

#include <span>
#include <string>
#include <string_view>

#include "driver/service_results.h"
#include "platform/file_system.h"
#include "screen/screen.h"

namespace qta::driver {

// The part of a file name that the wildcards of a pattern stand for: "JAN" of "GLJAN.RPT" under "GL*.RPT".
std::string wildcard_part(std::string_view pattern, std::string_view name);

// Lets the user choose among the matching files in a grid. Answers a file_pick result.
int pick_file(FileSystem& files, Screen& screen, const FilePickRequest& request, std::span<char> chosen);

}  // namespace qta::driver
