#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"
#include "platform/environment.h"

namespace qta {

// EXEC. A program is named by a DOS path, or by a host path as COMSPEC and PATH may hold them.
class Programs {
 public:
  virtual ~Programs() = default;

  // Runs a program to its end and returns its exit code, or 256 when a signal ended it.
  //
  // A loadable program (see program_entry.h) runs inside this station. Any other executable becomes
  // a child process with the terminal in its normal state, the station's current directory, the
  // given environment or else the station's, and the tail split at blanks: no shell ever sees it.
  virtual DosResult<int> exec(std::string_view program, std::string_view tail,
                              const Environment* environment = nullptr) = 0;

  // Looks in the current directory and then along PATH, which may be in DOS form ("C:\A;C:\B") or the host's.
  virtual std::optional<std::string> search(std::string_view file_name) = 0;
  // The directories of PATH that lie on the station's drives, as DOS paths.
  virtual std::vector<std::string> path_directories() = 0;
  // COMSPEC; without it COMMAND.COM where there is one; else the user's own shell.
  virtual std::string shell() = 0;
};

}  // namespace qta
