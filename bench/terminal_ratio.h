#pragma once

#include "platform/memory_console.h"
#include "pseudo_terminal.h"

// Compares the time that some drawing takes on a terminal with its time on the memory console.

namespace bench {

inline constexpr int values_shown = 100'000;

// Prints the ratio beside its target and returns the program's exit code.
inline int report_terminal_ratio(const char* what, void (*draw)(qta::Console&)) {
  return run([&](const std::string&) {
    const PseudoTerminal line;
    const auto terminal = line.make_console();
    qta::MemoryConsole memory;
    std::vector<double> ratios(31);
    for (double& ratio : ratios) {
      ratio = seconds_for([&] { draw(*terminal); }) / seconds_for([&] { draw(memory); });
    }
    std::printf("%d values %s, terminal / memory: %.2f (target: at most 1.2)\n", values_shown, what,
                median(ratios));
  });
}

}  // namespace bench
