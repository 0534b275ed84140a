// A loop that shows 100,000 values in one field, on a terminal and on the memory console.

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

namespace {

constexpr int values = 100'000;
constexpr int rounds = 31;

double seconds_to_show_values(qta::Console& console) {
  const auto start = std::chrono::steady_clock::now();
  for (int value = 0; value < values; ++value) {
    std::array<char, 16> text;
    std::snprintf(text.data(), text.size(), "%10d", value);
    console.write(12, 35, text.data(), 0x1F);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Plays the terminal: takes what is sent until the line is closed.
[[noreturn]] void drain(int terminal) {
  std::array<char, 4096> bytes;
  while (read(terminal, bytes.data(), bytes.size()) > 0) continue;
  _exit(0);
}

void compare(int line) {
  qta::MemoryConsole memory;
  const auto terminal = qta::make_terminal_console(line, line, false);
  std::array<double, rounds> ratios;
  for (double& ratio : ratios) ratio = seconds_to_show_values(*terminal) / seconds_to_show_values(memory);
  std::sort(ratios.begin(), ratios.end());
  std::printf("%d values in one field, terminal / memory: %.2f (target: at most 1.2)\n", values,
              ratios[rounds / 2]);
}

}  // namespace

int main() {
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
  compare(line);
  close(line);
  wait(nullptr);
}
