/*
 * Harms index files on purpose and watches what the engine makes of them. FaultSweep strikes at
 * one write after another of an add and demands that the keys added before survive and the tree
 * can still grow. DamagedIndex changes bytes of a sound index and demands a certain error number,
 * or at least an orderly end. Both put the starting bytes back before each attempt and open them
 * with a new station, so no attempt inherits the state of the one before.
 */
#include <algorithm>
#include <random>
#include <set>

#include "engine_station.h"

namespace qta::test {
namespace {

using testing::IsEmpty;

// One page, which EngineStation takes by default. The header fills the first 128 bytes of these
// indexes, so the first leaf lies at 128.
constexpr int node_size = 128;

// Keys 0, 10, 20, ... in a scattered order.
std::vector<int> scattered_numbers(int count) {
  std::vector<int> numbers;
  // Reaches each multiple of 10 once as long as `count` is no multiple of 37. For 32 it begins 0,
  // 50, 100, 150.
  for (int step = 0; step < count; ++step) numbers.push_back(step * 37 % count * 10);
  return numbers;
}

std::string sound_index(const KeyDefinition& key, int key_count) {
  Home home;
  EngineStation station(home);
  station.create_index(key);
  // The position is number + 1 because 0 means that no key was found; exercise() relies on this
  // when it deletes.
  for (const int number : scattered_numbers(key_count)) {
    EXPECT_EQ(station.kfaddkey(index_file, zero_padded(number, 6), number + 1), KE_OK);
  }
  return home.read(index_path);
}

// Leaves are linked to both neighbours, so each direction is walked by itself. The keys have equal
// widths, so the order of the set is that of the numbers.
void expect_exactly(EngineStation& station, const std::set<std::string>& keys) {
  EXPECT_EQ(station.keys_upwards(), std::vector(keys.begin(), keys.end()));
  EXPECT_EQ(station.keys_downwards(), std::vector(keys.rbegin(), keys.rend()));
}

// Repeats an add from the same start, with the fault at each of its writes in turn.
class FaultSweep : public testing::Test {
 protected:
  using Fault = std::function<void(DiskFaults&, int nth)>;
  // Whether a key whose add reported an error may be found afterwards.
  enum class Aftermath { key_may_stay, key_is_gone };

  void sweep(const Fault& fault, Aftermath aftermath) {
    EngineStation(home).create_index(wide_key);
    int most_writes = 0;
    for (const int number : scattered_numbers(32)) {
      const std::string start = home.read(index_path);
      // If an add makes three writes, rounds 1 to 3 fail and round 4 goes through without meeting
      // its fault. That round ends the loop and leaves the key in the file, which is the start for
      // the next number.
      for (int nth = 1; !HasFailure(); ++nth) {
        SCOPED_TRACE("key " + std::to_string(number) + ", write " + std::to_string(nth));
        home.write(index_path, start);
        if (!add_fails(number, fault, nth)) break;
        carry_on(number, aftermath);
        most_writes = std::max(most_writes, nth);
      }
      earlier.insert(numbered_key(number));
    }
    // Without this, a tree that never grew deep enough would let the sweep pass while testing
    // little.
    EXPECT_GE(most_writes, 8) << "no split went up through the root of a tree of two levels";
  }

  bool add_fails(int number, const Fault& fault, int nth) {
    EngineStation station(home);
    station.open_index();
    // Set after the index is open, so that `nth` counts the writes of the add alone.
    fault(station.faults(), nth);
    const KeyedError error = station.kfaddkey(index_file, numbered_key(number), 1);
    // An error without a fault is as wrong as a fault that goes unreported.
    EXPECT_EQ(error, station.faults().struck() ? KE_WRITE : KE_OK);
    return failed(error);
  }

  // The neighbours of the key split both halves of whatever was being split.
  void carry_on(int number, Aftermath aftermath) {
    EngineStation station(home);
    station.open_index();
    std::set<std::string> keys = earlier;
    if (station.kfkeyeq(index_file, numbered_key(number)) != 0) {
      EXPECT_EQ(aftermath, Aftermath::key_may_stay);
      keys.insert(numbered_key(number));
    }
    expect_exactly(station, keys);
    // Existing keys are multiples of 10 and these are odd, so none clashes. For 50 they run from
    // 95 down to 7, which makes 45 adds.
    for (int neighbour = number + 45; neighbour > std::max(number - 45, 0); neighbour -= 2) {
      EXPECT_EQ(station.kfaddkey(index_file, numbered_key(neighbour), 1), KE_OK);
      keys.insert(numbered_key(neighbour));
    }
    expect_exactly(station, keys);
    EXPECT_THAT(index_faults(home.read(index_path), LastWriter::interrupted), IsEmpty());
  }

  Home home;
  // Keys whose adds were completed; they must be found after each later fault.
  std::set<std::string> earlier;
};

TEST_F(FaultSweep, AStopAtAnyWriteOfAnAddLosesNoKey) {
  sweep([](DiskFaults& faults, int nth) { faults.stop_at_write(nth); }, Aftermath::key_may_stay);
}

TEST_F(FaultSweep, AnAddThatFailsAtAnyWriteLeavesItsKeyOut) {
  sweep([](DiskFaults& faults, int nth) { faults.fail_write(nth); }, Aftermath::key_is_gone);
}

// Reads, adds and deletes; returns the fatal number, or else the first error number.
int exercise(const Home& home) {
  EngineStation station(home);
  // KE_NOKEY and what lies below it count as ordinary answers; anything above stops the exercise,
  // so that the error is not overwritten by later calls.
  const auto trouble = [&] { return station.last_error() > KE_NOKEY; };
  const int code = station.run([&] {
    if (failed(station.kfopen(index_file, "T.KAT", shared))) return 0;
    station.keys_upwards();
    if (!trouble()) station.keys_downwards();
    // Adds 5, 35 and so on to 395, and deletes 0, 30 and so on to 390, which an index of 40 keys
    // holds at position number - 5 + 1.
    for (int number = 5; number < 400 && !trouble(); number += 30) {
      static_cast<void>(station.kfaddkey(index_file, zero_padded(number, 6), 1));
      if (!trouble()) static_cast<void>(station.kfdelkey(index_file, zero_padded(number - 5, 6), number - 4));
    }
    return 0;
  });
  if (code == 0) return trouble() ? error_number(station.last_error()) : 0;
  EXPECT_EQ(code, 1);
  EXPECT_THAT(station.error_output(), testing::StartsWith("\nKeyed-file fatal error #"));
  // A message with "#240" gives 240.
  return leading_number(station.error_output().substr(station.error_output().find('#') + 1));
}

TEST(DamagedIndex, EachKindOfDamageHasItsNumberAndTheCheckerSeesIt) {
  const std::string sound = sound_index({6, 12}, 40);
  const std::uint32_t root = load<std::uint32_t>(sound, 40);
  const std::uint32_t leaf = node_size;
  const std::uint32_t second_leaf = load<std::uint32_t>(sound, leaf);
  struct Case {
    const char* what;
    std::uint32_t offset;
    std::size_t width;
    std::uint32_t value;
    int number;
  };
  // In a node, the right sibling is at 0, the left at 4, the key count at 8, the bytes in use at
  // 10, the member at 13, and the first entry at 14. An inner entry begins with its child; a
  // compressed leaf entry has its trailing count 5 bytes in, hence leaf + 19, where 7 exceeds the
  // key length of 6.
  const Case cases[] = {
      {"a leaf is its own right sibling", leaf, 4, leaf, error_number(KE_LOOP)},
      {"a leaf is its own left sibling", second_leaf + 4, 4, second_leaf, error_number(KE_LOOP)},
      {"the root is its own child", root + 14, 4, root, 240},
      {"a child at 0", root + 14, 4, 0, 215},
      {"a child between two nodes", root + 14, 4, leaf + 1, error_number(KE_DAMAGED)},
      {"a child beyond the end", root + 14, 4, 1000 * node_size, error_number(KE_DAMAGED)},
      {"a negative key count", leaf + 8, 2, 0xFFFF, 211},
      {"too many keys", leaf + 8, 2, 90, 232},
      {"too few keys", leaf + 8, 2, 1, 232},
      {"too many bytes", leaf + 10, 2, 120, 232},
      {"another member's node", leaf + 13, 1, 1, 231},
      {"a trailing count longer than the key", leaf + 19, 1, 7, 233},
  };
  Home home;
  home.write(index_path, sound);
  // The undamaged index must pass, or the numbers below would prove nothing.
  ASSERT_EQ(exercise(home), 0);
  for (const Case& damage : cases) {
    std::string bytes = sound;
    std::memcpy(&bytes[damage.offset], &damage.value, damage.width);
    home.write(index_path, bytes);
    EXPECT_EQ(exercise(home), damage.number) << damage.what;
    // Checks `bytes` and not the file, which the exercise may have changed.
    EXPECT_FALSE(index_faults(bytes, LastWriter::interrupted).empty()) << damage.what;
  }
  home.write(index_path, sound.substr(0, sound.size() - node_size));
  EXPECT_EQ(exercise(home), error_number(KE_DAMAGED)) << "the index cut short";
}

// The sanitizers and the time limit are the judges here.
TEST(DamagedIndex, RandomDamageNeverCrashesOrHangs) {
  std::mt19937 random(11);
  Home home;
  int noticed = 0;
  for (const KeyDefinition key : {KeyDefinition{6, 12}, KeyDefinition{18, 5, true}, KeyDefinition{20}}) {
    const std::string sound = sound_index(key, 40);
    for (int round = 0; round < 150; ++round) {
      std::string bytes = sound;
      for (int count = 0; count < 3; ++count) {
        // Node 0 is the header, so that is hit as well.
        const std::size_t node = random() % (bytes.size() / node_size) * node_size;
        // Half of the hits fall into the first 20 bytes, where links and counts lie. The random
        // shift makes small values as common as large ones.
        bytes[node + random() % (random() % 2 == 0 ? 20 : 64)] = static_cast<char>(random() >> random() % 32);
      }
      if (round % 10 == 0) bytes.resize(random() % bytes.size());
      home.write(index_path, bytes);
      noticed += exercise(home) != 0 ? 1 : 0;
    }
  }
  // Out of 450 rounds; fewer would mean that the damage mostly missed what the engine reads.
  EXPECT_GT(noticed, 200);
}

}  // namespace
}  // namespace qta::test
