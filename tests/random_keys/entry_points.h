#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/harness/test_station.h"

namespace qta::test {

// A place in the suite at which the random keys begin.
struct EntryPoint {
  std::string name;
  // An .RTM program, or one of the add-on's. When it has ended, the visit is soon over.
  std::string program;
  // The keys that lead there, and a text that is then on the screen.
  std::string lead;
  std::string landmark;
  // Keys that mean something there, with blanks between the words and _ for the space bar.
  std::string words;
  std::function<void(const Home&)> prepare = [](const Home&) {};

  bool through_the_menu() const;
};

const std::vector<EntryPoint>& entry_points();

}  // namespace qta::test
