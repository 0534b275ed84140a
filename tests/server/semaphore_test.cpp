/*
 * Exercises the gate's semaphores from two stations on one home, so that a refusal can come from
 * the holder's own station or from another. Handles come back through the second argument, and
 * tsv_semclose takes them to let go. The second test covers refused names and handles, and how far
 * the handles of one station go.
 */
#include "served_station.h"

namespace qta::test {
namespace {

using enum SemaphoreStatus;

TEST(Semaphores, AnExclusiveHolderKeepsEverybodyOutAndSharedOnesOnlyTheExclusive) {
  Home home;
  ServedStation station(home);
  ServedStation other(home);
  int held = 0;
  int second = 0;
  ASSERT_EQ(station.gate.tsv_semexcl("SYSTEM.SEM", held), ok);
  EXPECT_EQ(home.read("C/QTA/SYSTEM.SEM"), "");
  EXPECT_EQ(station.gate.tsv_semexcl("SYSTEM.SEM", second), refused);
  EXPECT_EQ(second, no_semaphore);
  // Closing the files does not release a semaphore: the other station is still refused on the next
  // line.
  ASSERT_EQ(station.gate.tsv_closeall(), ST_OK);
  EXPECT_EQ(other.gate.tsv_semshared("SYSTEM.SEM", second), refused);
  EXPECT_EQ(station.gate.tsv_semclose(held), ok);
  EXPECT_EQ(station.gate.tsv_semclose(held), refused);

  ASSERT_EQ(station.gate.tsv_semshared("SYSTEM.SEM", held), ok);
  // One station may hold the same shared semaphore twice. Closing one handle leaves the other in
  // force, so the exclusive request below still fails.
  ASSERT_EQ(station.gate.tsv_semshared("SYSTEM.SEM", second), ok);
  EXPECT_EQ(station.gate.tsv_semclose(second), ok);
  EXPECT_EQ(other.gate.tsv_semexcl("SYSTEM.SEM", second), refused);
  EXPECT_EQ(station.gate.tsv_semclose(held), ok);
  EXPECT_EQ(other.gate.tsv_semexcl("SYSTEM.SEM", second), ok);
}

TEST(Semaphores, BadNamesAndHandlesAreRefused) {
  Home home;
  ServedStation station(home);
  int handle = 0;
  EXPECT_EQ(station.gate.tsv_semshared("NOWHERE\\A.SEM", handle), refused);
  EXPECT_EQ(station.gate.tsv_semshared(padded("A.SEM", 128), handle), refused);
  EXPECT_EQ(station.gate.tsv_semshared(padded("A.SEM", 127), handle), ok);
  for (const int bad : {no_semaphore, 0, 250, 0x2020}) EXPECT_EQ(station.gate.tsv_semclose(bad), refused);

  // A refused call overwrites handle with no_semaphore, so the last good one is kept apart. It is
  // 249, which makes the 250 tried above the first number past the range.
  int last = handle;
  while (station.gate.tsv_semshared("A.SEM", handle) == ok) last = handle;
  EXPECT_EQ(last, 249);
}

}  // namespace
}  // namespace qta::test
