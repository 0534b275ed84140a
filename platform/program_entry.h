#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/station.h"

namespace qta {

struct ProgramStart {
  std::string_view path;  // the program's own full DOS path
  std::string_view tail;  // its command tail, usually with a leading blank
};

using Arguments = std::vector<std::string>;  // without the program's name
using ProgramBody = int (*)(Station& station, const Arguments& arguments);

// The whole main() of an .EXE: sets up the station from station.conf, runs the body, turns the endings
// of endings.h into an exit code and restores the terminal. A station that cannot be set up gets one
// message and `failure_code`.
int run_executable(int argc, char** argv, ProgramBody body, int failure_code = 1);

}  // namespace qta

// The one entry point of a loadable program (.RTM). It returns the exit code.
extern "C" __attribute__((visibility("default"))) int qta_program_entry(qta::Station& station,
                                                                        const qta::ProgramStart& start);
