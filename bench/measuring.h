#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

inline void expect(bool condition, std::string_view what) {
  if (!condition) throw std::runtime_error(std::string(what));
}

inline double seconds_for(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

inline double minimum(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

// The ratios of two series measured in turns, pair by pair: each ratio is taken between neighbours in time,
// so that a change in the machine's speed falls on both of its sides.
inline std::vector<double> ratios_of(const std::vector<double>& first, const std::vector<double>& second) {
  std::vector<double> ratios(first.size());
  std::transform(first.begin(), first.end(), second.begin(), ratios.begin(), std::divides());
  return ratios;
}

// "min 1.23, median 1.31 (7 pairs)"
inline std::string ratio_text(const std::vector<double>& ratios) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "min %.2f, median %.2f (%zu pairs)", minimum(ratios),
                median(ratios), ratios.size());
  return text.data();
}

// The amount of a ledger line of that number: balanced pairs, a debit and then the credit.
inline double amount_of(int number) { return (number / 2 % 9973 + 1) / (number % 2 ? -100.0 : 100.0); }

inline double peak_megabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// A benchmark's main(): runs it with a new directory, which it then removes, and returns the exit code.
inline int run(const std::function<void(const std::string& directory)>& benchmark,
               const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
  std::string directory = parent / "qta-bench-XXXXXX";
  if (mkdtemp(directory.data()) == nullptr) {
    std::perror(directory.c_str());
    return 1;
  }
  int exit_code = 1;
  try {
    benchmark(directory);
    exit_code = 0;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
  } catch (...) {
    std::fputs("The program did not run to its end.\n", stderr);
  }
  std::filesystem::remove_all(directory);
  return exit_code;
}

}  // namespace bench
