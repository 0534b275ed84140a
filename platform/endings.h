#pragma once

#include <string>

// The ways in which a program stops short. None is a std::exception, so that error traps let them pass;
// work that must be put in order on the way out belongs in a destructor or a catch (...) that rethrows.

namespace qta {

// Ends the running program with an exit code.
struct ProgramExit {
  int code = 0;
};

// Ends the station's process: the terminal is restored, then the message goes to standard error as it is.
struct StationExit {
  int code = 1;
  std::string message;
};

// The terminal is gone or the station was told to end. Files still work while the programs unwind.
struct HangUp {
  static constexpr int exit_code = 129;
};

}  // namespace qta
