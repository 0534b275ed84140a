#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/host/posix.h"

namespace qta::host {

// What a child that a signal ended counts as.
inline constexpr int ended_by_signal = 256;

struct ChildStart {
  std::vector<std::string> arguments;  // the first is the program's host path
  std::string directory;
  Environment environment;
};

// Lends the child the terminal and the standard streams, and waits for its exit code. Ctrl-C reaches
// the child alone.
DosResult<int> run_in_foreground(const ChildStart& start);

// Starts a child that reads `input`, and neither writes to the terminal nor gets its signals.
// The caller must wait for it.
DosResult<pid_t> start_in_background(const ChildStart& start, const Descriptor& input);
int wait_for_exit(pid_t child);

}  // namespace qta::host
