// Backing up 200 MB to a fixed drive, against cp followed by sync.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

constexpr int total_megabytes = 200;
constexpr int rounds = 7;

void shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("Failed: " + command);
}

double seconds_for(const std::string& command) {
  shell("rm -rf D/* && sync -f D");
  const auto start = std::chrono::steady_clock::now();
  shell(command);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void compare(int files) {
  const std::string size = std::to_string(total_megabytes / files) + "M";
  shell("rm -rf C && mkdir C && for n in $(seq " + std::to_string(files) + "); do head -c " + size +
        " /dev/urandom >C/F$n.D01; done");
  std::array<double, rounds> ratios;
  for (double& ratio : ratios)
    ratio = seconds_for("cd C && '" QTA_QVBACK "' C: D: >/dev/null") /
            seconds_for("cp --reflink=never C/* D && sync -f D");
  std::sort(ratios.begin(), ratios.end());
  std::printf("%d MB in %d files, backup / cp and sync: %.2f (target: at most 1.5)\n", total_megabytes, files,
              ratios[rounds / 2]);
}

}  // namespace

// It works in the build tree, as the directory for temporary files may not be on a disk.
int main() {
  std::string home = QTA_BUILD_DIR "/backup-XXXXXX";
  if (mkdtemp(home.data()) == nullptr || chdir(home.c_str()) != 0) {
    std::perror(home.c_str());
    return 1;
  }
  int code = 0;
  try {
    shell("mkdir D && printf 'drive C = C\\ndrive D = D\\n' >station.conf");
    for (int files : {2, 40}) compare(files);
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    code = 1;
  }
  shell("rm -rf '" + home + "'");
  return code;
}
