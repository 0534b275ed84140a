#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/harness/test_station.h"

namespace qta::test {

// Something that the suite reads from outside, and a piece of work that reads it.
struct FuzzTarget {
  std::string name;
  // Host paths in the sample installation. An input is their contents, one after the other.
  std::vector<std::string> files;
  // Typed meanwhile, for as far as the work gets.
  std::string keys;
  std::function<void(TestStation&, const Home&)> work;
  // Makes those of the files that the sample does not have.
  std::function<void(const Home&)> prepare;
};

std::vector<FuzzTarget> fuzz_targets();

}  // namespace qta::test
