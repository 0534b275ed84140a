#pragma once

#include <string>

#include "platform/file_system.h"

namespace qta {

// Checks a directory as a user typed it, "C:\QTA\DATA", and answers with a path_check. A valid path is
// rewritten in its own length, without leading blanks and with a closing '\', for which it must have room.
int check_directory_path(FileSystem& files, std::string& path);

}  // namespace qta
