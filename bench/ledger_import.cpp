// Imports 10,000 and 100,000 lines into the sample company's ledger, each time in a new installation. What
// is timed is the whole program: its questions, the postings, the printed report and the final sync.
//
//   bench_ledger_import            both sizes, five rounds each
//   bench_ledger_import --once N   one import of N lines, and its seconds, for taking turns with another
//   build

#include "ledger_import_run.h"
#include "measuring.h"

namespace {

using namespace bench;

constexpr int rounds = 5;

// The fastest round is the one least disturbed by the machine's other work.
double measure(const std::string& home, int count) {
  double best = seconds_to_import(home, count);
  for (int round = 1; round < rounds; ++round) best = std::min(best, seconds_to_import(home, count));
  std::printf("%6d lines: %.3f s, peak memory %.1f MB (target: flat)\n", count, best, peak_megabytes());
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--once") {
    const int count = std::atoi(argv[2]);
    return run([&](const std::string& directory) {
      std::printf("%d lines: %.3f s\n", count, seconds_to_import(directory + "/home", count));
    });
  }
  return run([](const std::string& directory) {
    const double small = measure(directory + "/home", 10'000);
    const double large = measure(directory + "/home", 100'000);
    std::printf("ten times the lines: %.1f times as long (target: at most 13)\n", large / small);
  });
}
