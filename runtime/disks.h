#pragma once

#include <string>
#include <string_view>

#include "driver/service_results.h"
#include "runtime/runtime.h"
#include "screen/results.h"

// Whole files, directories and drives, through the driver: a drive that is not ready brings up its prompt.
// Where the answer is a number, 0 is success and the others are named in driver/service_results.h.
// Sequential and random files that are no part of the file table are opened with rt.files().

namespace qta {

bool rt_exists(Runtime& rt, std::string_view name);
// Deleting what is not there succeeds.
[[nodiscard]] int rt_kill(Runtime& rt, std::string_view name);
// The data file and its index.
[[nodiscard]] int kill_keyed_file(Runtime& rt, const std::string& data_file_name);
[[nodiscard]] int rt_copyfile(Runtime& rt, std::string_view source, std::string_view destination);
// Every level of the path, which may end with '\'.
[[nodiscard]] int rt_makedir(Runtime& rt, std::string_view path);

// The current drive and directory: "C:\QTA", or "C:\" at the root.
std::string rt_curpath(Runtime& rt);
// A path_check. A valid path comes back trimmed, with a final '\'.
[[nodiscard]] int rt_checkpath(Runtime& rt, std::string& path);

// Of the drive that the path begins with, else of the current drive.
FreeSpace rt_diskfree(Runtime& rt, std::string_view path);
FileSize rt_filesize(Runtime& rt, std::string_view name, int unit);
// A drive_type.
int rt_drivetype(Runtime& rt, char letter);
// A list_check.
int rt_checklist(Runtime& rt, std::string_view directory, std::string_view list_file,
                 std::string_view group_text);
// Runs the copy/move utility with this command text and answers its exit code, or a utility_result.
[[nodiscard]] int rt_checkdir(Runtime& rt, std::string_view command_text);

}  // namespace qta
