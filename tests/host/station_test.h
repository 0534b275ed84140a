/*
 * Gives the host tests a fixture with a home, a station running on it and that station's file
 * system.
 */
#pragma once

#include <gtest/gtest.h>

#include "tests/harness/test_station.h"

namespace qta::test {

inline constexpr OpenMode shared_writing{Access::read_write, Sharing::deny_none};
inline constexpr OpenMode shared_reading{Access::read, Sharing::deny_none};

struct StationTest : testing::Test {
  FileHandle open(std::string_view path, OpenMode mode) { return *files.open(path, mode); }

  // The order matters: station is built from home, and files refers into station.
  Home home;
  TestStation station{home};
  FileSystem& files = station.files();
};

}  // namespace qta::test
