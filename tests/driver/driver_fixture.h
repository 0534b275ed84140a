/*
 * Gives driver tests a home, a station and an installed driver, each built from the one before. A
 * test calls services directly, or inside converse when they wait for scripted keys.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "driver/installed_driver.h"
#include "tests/harness/test_station.h"

namespace qta::test {

// A home whose station.conf has these further lines.
class ConfiguredHome : public Home {
 public:
  explicit ConfiguredHome(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) configure(line);
  }
};

// The first line and the execute permission let the system run the script under a DOS program
// name.
inline void write_shell_script(const Home& home, const std::string& path, const std::string& commands) {
  home.write(path, "#!/bin/sh\n" + commands + "\n");
  std::filesystem::permissions(home.path(path), std::filesystem::perms::owner_all);
}

template <class StationType>
class DriverFixtureOn : public testing::Test {
 protected:
  explicit DriverFixtureOn(const std::vector<std::string>& configuration = {}) : home(configuration) {}

  // Runs calls that wait for the script's keys.
  void converse(const std::function<void()>& calls) {
    // station.run wants an exit code, which the calls do not give, so 0 stands for having reached
    // their end.
    const int code = station.run([&] {
      calls();
      return 0;
    });
    EXPECT_EQ(code, 0);
  }

  // The order of these three matters: they are built downwards and destroyed upwards, so the
  // driver goes before its station and the station before its home.
  ConfiguredHome home;
  StationType station{home};
  InstalledDriver driver{station};
};

using DriverFixture = DriverFixtureOn<TestStation>;

}  // namespace qta::test
