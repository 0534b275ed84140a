#pragma once

#include "platform/memory_console.h"
#include "pseudo_terminal.h"

// Compares the time that some drawing takes on a terminal with its time on the memory console. On the
// terminal the time runs until all of it has been written there: a key that waits makes the console paint
// what is left, as a program's next question does.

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
      const double on_terminal = seconds_for([&] {
        draw(*terminal);
        line.type("\r");
        expect(terminal->wait_key() == qta::key::enter, "the key was not read");
      });
      ratio = on_terminal / seconds_for([&] { draw(memory); });
    }
    std::printf("%d values %s, terminal / memory: %s (target: at most 1.2)\n", values_shown, what,
                ratio_text(ratios).c_str());
  });
}

}  // namespace bench
