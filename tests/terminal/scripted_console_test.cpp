/*
 * Checks the scripted console itself: the order of its steps, the clipping of what it shows, and
 * the failures it must report. Failures that are expected are caught, so they do not fail the
 * test.
 */
#include "tests/harness/scripted_console.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/endings.h"

namespace qta::test {
namespace {

TEST(ScriptedConsole, TakesStepsInOrderAndThoseOfAnActionNext) {
  ScriptedConsole console;
  // The x at column -1 falls off the left edge, and the next text is blue on blue, so row 0 reads
  // as two glyphs.
  console.write(0, -1, "x\xC9\xCD", 0x07);
  console.write(0, 77, "secret", 0x11);
  console.script().see("╔═").not_see("sec").type("é{Down*2}");
  console.script().then([&] { console.script().type("{Alt-N}"); }).type_ahead("ab").type("{Shift-F10}");

  for (Key expected : {0x82, key::down, key::down, key::alt('N'), Key{'a'}}) {
    EXPECT_EQ(console.wait_key(), expected);
  }
  // The b typed ahead is still waiting; Shift-F10 is not, so it survives the discarding.
  EXPECT_TRUE(console.key_waiting());
  console.discard_keys();
  EXPECT_FALSE(console.key_waiting());
  EXPECT_EQ(console.wait_key(), key::shift_f10);
  EXPECT_EQ(console.row(0), "╔═");
  console.finish();
}

TEST(ScriptedConsole, FailsWhenTheProgramLeavesTheScriptAndIsFreshAfterwards) {
  ScriptedConsole console;
  const auto run_until_hang_up = [&] {
    try {
      for (;;) console.wait_key();
    } catch (const HangUp&) {
      console.finish();
    }
  };
  console.script().tolerate_any_course().see("absent").type("a");
  run_until_hang_up();

  // The tolerance ended with finish(), so the same script now fails.
  console.script().see("absent").type("a");
  EXPECT_NONFATAL_FAILURE(run_until_hang_up(), "Expected to see \"absent\"");
  console.script().type("a");
  EXPECT_NONFATAL_FAILURE(run_until_hang_up(), "after the last step");
  // The key is never asked for, so finish() finds a step left.
  console.script().type("a");
  EXPECT_NONFATAL_FAILURE(console.finish(), "steps of the script left");
  console.script().see("absent");
  EXPECT_NONFATAL_FAILURE(console.finish(), "Expected to see");
}

}  // namespace
}  // namespace qta::test
