// A loop that writes 100,000 values to one place, on a terminal and on the memory console.

#include "terminal_ratio.h"

namespace {

void show_values(qta::Console& console) {
  for (int value = 0; value < bench::values_shown; ++value) {
    std::array<char, 16> text;
    std::snprintf(text.data(), text.size(), "%10d", value);
    console.write(12, 35, text.data(), 0x1F);
  }
}

}  // namespace

int main() { return bench::report_terminal_ratio("written to the console", show_values); }
