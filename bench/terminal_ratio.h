#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/memory_console.h"
#include "platform/terminal/terminal_console.h"

// Compares the time that some drawing takes on a terminal with its time on the memory console.

namespace bench {

inline constexpr int values_shown = 100'000;

using Drawing = void (*)(qta::Console&);

inline double seconds_to_draw(Drawing draw, qta::Console& console) {
  const auto start = std::chrono::steady_clock::now();
  draw(console);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Plays the terminal: takes what is sent until the line is closed.
[[noreturn]] inline void drain(int terminal) {
  std::array<char, 4096> bytes;
  while (read(terminal, bytes.data(), bytes.size()) > 0) continue;
  _exit(0);
}

inline double median_ratio(Drawing draw, int line) {
  qta::MemoryConsole memory;
  const auto terminal = qta::make_terminal_console(line, line, false);
  std::array<double, 31> ratios;
  for (double& ratio : ratios) ratio = seconds_to_draw(draw, *terminal) / seconds_to_draw(draw, memory);
  std::sort(ratios.begin(), ratios.end());
  return ratios[ratios.size() / 2];
}

// Prints the ratio beside its target and returns the program's exit code.
inline int report_terminal_ratio(const char* what, Drawing draw) {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  const int line = terminal >= 0 && unlockpt(terminal) == 0 ? open(ptsname(terminal), O_RDWR | O_NOCTTY) : -1;
  if (line < 0) {
    std::perror("No pseudo-terminal");
    return 1;
  }
  if (fork() == 0) {
    close(line);
    drain(terminal);
  }
  std::printf("%d values %s, terminal / memory: %.2f (target: at most 1.2)\n", values_shown, what,
              median_ratio(draw, line));
  close(line);
  wait(nullptr);
  return 0;
}

}  // namespace bench
