// Backing up 200 MB to a fixed drive with the real QVBACK, against cp followed by sync, in pairs that take
// turns so that the machine's load falls on both alike.

#include "measuring.h"

namespace {

using namespace bench;

constexpr int total_megabytes = 200;
constexpr int rounds = 7;

void shell(const std::string& command) { expect(std::system(command.c_str()) == 0, "Failed: " + command); }

double seconds_to_run(const std::string& command) {
  shell("rm -rf D/* && sync -f D");
  return seconds_for([&] { shell(command); });
}

void compare(int files) {
  const std::string size = std::to_string(total_megabytes / files) + "M";
  shell("rm -rf C && mkdir C && for n in $(seq " + std::to_string(files) + "); do head -c " + size +
        " /dev/urandom >C/F$n.D01; done");
  const auto backup = [] { return seconds_to_run("cd C && '" QTA_QVBACK "' C: D: >/dev/null"); };
  const auto floor = [] { return seconds_to_run("cp --reflink=never C/* D && sync -f D"); };
  std::vector<double> ratios(rounds);
  for (int round = 0; round < rounds; ++round) {
    // Each goes first in every other pair.
    const double first = round % 2 == 0 ? backup() : floor();
    const double second = round % 2 == 0 ? floor() : backup();
    ratios[round] = round % 2 == 0 ? first / second : second / first;
  }
  std::printf("%d MB in %d files, backup / cp and sync: %.2f, at least %.2f (target: at most 1.2)\n",
              total_megabytes, files, median(ratios), *std::min_element(ratios.begin(), ratios.end()));
}

void compare_all(const std::string& home) {
  std::filesystem::current_path(home);
  shell("mkdir D && printf 'drive C = C\\ndrive D = D\\n' >station.conf");
  for (int files : {2, 40}) compare(files);
}

}  // namespace

// It works in the build tree, as the directory for temporary files may not be on a disk.
int main() { return run(compare_all, QTA_BUILD_DIR); }
