#pragma once

#include <string>

#include "platform/program_entry.h"

namespace qta::host {

enum class ProgramForm { loadable, executable };

// Tells the two apart by the file's content. A file that is neither, or is cut short, is bad_format.
DosResult<ProgramForm> program_form(const std::string& host_path);

// Loads the program, runs it and unloads it. ProgramExit becomes the exit code; the other endings pass.
DosResult<int> run_loadable(const std::string& host_path, Station& station, const ProgramStart& start);

}  // namespace qta::host
