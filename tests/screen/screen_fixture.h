#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "screen/screen.h"
#include "tests/harness/test_station.h"

namespace qta::test {

// Group n has a border of colour n, so that a cell tells which group drew it.
inline ColourTable sample_colours() {
  ColourTable table;
  for (std::uint16_t group = 1; group <= table.size(); ++group) {
    table.at(group - 1) = {group, 0x17, 0x1F, 0x12, 0x70, 0x1E};
  }
  return table;
}

// The screen services on a station with scripted keys.
class ScreenTest : public ::testing::Test {
 protected:
  // The screen row of a form's row 01.
  static constexpr int form_top = 4;
  static constexpr int key_line = 24;

  // Runs the body, which must use up the script and the keys given here.
  void play(std::string_view keys, const std::function<void()>& body) {
    if (!keys.empty()) script.type(keys);
    const auto program = [&body] {
      body();
      return 0;
    };
    EXPECT_EQ(station.run(program), 0);
  }

  FormResult fill(std::string_view keys, std::string_view text, const FormVariables& variables,
                  FormPlace start = {}) {
    FormResult result;
    place = start;
    play(keys, [&] { result = screen.formkeys(place, text, variables); });
    return result;
  }

  TextAttribute attribute_at(int row, int column) { return station.console().image()[row][column].attribute; }
  std::string characters_of_row(int row) {
    std::string characters;
    for (Cell cell : station.console().image()[row]) characters += cell.character;
    return trimmed_right(characters);
  }
  int new_bells() { return station.bells() - std::exchange(bells_heard_, station.bells()); }

  Home home;
  TestStation station{home};
  Script& script = station.script();
  ColourTable colours = sample_colours();
  int colour_requests = 0;
  int shells = 0;
  Screen screen{station, colours, {[this] { ++colour_requests; }, [this] { ++shells; }}};
  FormPlace place;

 private:
  int bells_heard_ = 0;
};

}  // namespace qta::test
