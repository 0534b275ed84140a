#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <utility>

#include "engine_station.h"

namespace qta::test {
namespace {

constexpr int station_count = 8;
constexpr int keys_per_station = 600;

// The stations' keys alternate, so they all work in the same leaves.
std::string key_of(int station, int step) {
  return numbered_key(step * 7 % keys_per_station * station_count + station);
}
bool is_deleted_later(int step) { return step % 3 == 0; }

class Worker {
 public:
  // Neighbours work on different machines where the home lies on a shared drive.
  Worker(const Home& home, int number) : station_(home, 1, number), number_(number) {
    station_.use_real_clock();
  }

  bool work() {
    if (failed(station_.kfopen(data_file, "T.DAT", shared)) ||
        failed(station_.kfopen(index_file, "T.KAT", shared)))
      return false;
    for (int step = 0; step < keys_per_station; ++step) {
      if (!add(step) || !finds(step)) return false;
      if (is_deleted_later(step + 1) && !remove(step - 2)) return false;
      if (!is_deleted_later(step / 2) && !finds(step / 2)) return false;
    }
    return true;
  }

  KeyedError last_error() const { return station_.last_error(); }

 private:
  bool add(int step) {
    const std::string key = key_of(number_, step);
    const FilePosition position = station_.kfaddrec(data_file, key);
    return position != 0 && !failed(station_.kfaddkey(index_file, key, position));
  }

  bool remove(int step) {
    const std::string key = key_of(number_, step);
    const FilePosition position = station_.kfkeyeq(index_file, key);
    return !failed(station_.kfdelkey(index_file, key, position)) &&
           !failed(station_.kfdelrec(data_file, position));
  }

  // Directly, and from just above, which often leads through a left sibling.
  bool finds(int step) {
    const std::string key = key_of(number_, step);
    std::string record(wide_key.length, ' ');
    std::string above = key;
    above.back() = static_cast<char>(above.back() + 1);
    std::string found;
    const FilePosition position = station_.kfkeyeq(index_file, key);
    return !failed(station_.kfreadrec(data_file, position, record)) && record == key &&
           station_.kfkeylt(index_file, above, found) == position;
  }

  EngineStation station_;
  int number_;
};

// Waits until the parent closes its end of the pipe, so that all stations meet the empty files together.
[[noreturn]] void run_child(const Home& home, int number, const int (&starting_gun)[2]) {
  Worker worker(home, number);
  close(starting_gun[1]);
  char nothing = 0;
  try {
    if (read(starting_gun[0], &nothing, 1) == 0 && worker.work()) _exit(0);
    std::fprintf(stderr, "station %d: error %d\n", number, error_number(worker.last_error()));
  } catch (const StationExit& fatal) {
    std::fprintf(stderr, "station %d: %s\n", number, fatal.message.c_str());
  }
  _exit(1);
}

TEST(ManyStations, EightProcessesInOneFileLoseNoKey) {
  Home home;
  {
    EngineStation station(home);
    ASSERT_EQ(station.kfcreatedat(data_file, "T.DAT", wide_key.length, 256, shared), KE_OK);
    station.create_index(wide_key);
  }
  int starting_gun[2] = {};
  ASSERT_EQ(pipe(starting_gun), 0);
  std::vector<pid_t> children;
  std::set<std::string> expected;
  for (int number = 0; number < station_count; ++number) {
    children.push_back(fork());
    if (children.back() == 0) run_child(home, number, starting_gun);
    for (int step = 0; step < keys_per_station; ++step) {
      if (!is_deleted_later(step)) expected.insert(key_of(number, step));
    }
  }
  for (const int end : starting_gun) close(end);
  for (const pid_t child : children) {
    int status = -1;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(status, 0);
  }

  const KeyedPair pair = read_keyed_pair(home.path(data_path));
  ASSERT_THAT(keyed_file_faults(pair), testing::IsEmpty());
  EXPECT_EQ(records_by_key(pair), std::vector(expected.begin(), expected.end()));
  EXPECT_EQ(live_records(pair).size(), expected.size());
}

// Runs an action in place of the first pause, which is when a station waits for a lock.
class MeddlingClock : public Clock {
 public:
  DateTime now() override { return {}; }
  std::int64_t microseconds() override { return 0; }
  void sleep(std::int64_t) override {
    if (const auto once = std::exchange(action, nullptr)) once();
  }

  std::function<void()> action;
};

class OvertakenAdd : public testing::Test {
 protected:
  static constexpr std::uint64_t header_lock = 0x08000000;

  void start_with(int key_count) {
    quick.create_index(wide_key);
    for (int number = 1; number <= key_count; ++number) add_quickly(10 * number);
  }
  void add_quickly(int number) { EXPECT_EQ(quick.kfaddkey(index_file, numbered_key(number), 1), KE_OK); }

  // Adds a key at a station that finds the lock taken, and is overtaken by `meanwhile` while it waits.
  void add_slowly(int number, std::uint64_t lock_byte, const std::function<void()>& meanwhile) {
    FileHandle obstacle = *quick.files().open("T.KAT", {Access::read_write});
    ASSERT_EQ(obstacle->lock(lock_byte, 1), DosError::none);
    MeddlingClock clock;
    clock.action = [&] {
      obstacle.reset();
      meanwhile();
    };
    KeyedFileEngine slow(quick.files(), clock);
    ASSERT_EQ(slow.kfinit(3, 2, 1), KE_OK);
    ASSERT_EQ(slow.kfopen(index_file, "T.KAT", shared), KE_OK);
    EXPECT_EQ(slow.kfaddkey(index_file, numbered_key(number), 1), KE_OK);
    EXPECT_FALSE(obstacle) << "the add never had to wait";
    EXPECT_THAT(index_faults(home.read(index_path)), testing::IsEmpty());
  }

  Home home;
  EngineStation quick{home};
};

TEST_F(OvertakenAdd, UsesTheFirstLeafThatAnotherStationMade) {
  start_with(0);
  add_slowly(2, header_lock, [&] { add_quickly(1); });
  EXPECT_EQ(quick.keys_upwards().size(), 2u);
}

// It saw a root that was a leaf. By the time it has the lock there are several levels, and its leaf is full.
TEST_F(OvertakenAdd, GoesUpToTheRealParentInATreeThatGrew) {
  start_with(3);
  add_slowly(999, header_lock + 1, [&] {
    for (int number = 4; number <= 41; ++number) add_quickly(10 * number);
  });
  EXPECT_EQ(quick.keys_upwards().size(), 42u);
}

// It has split the first leaf and waits for the second, while the leaf it put between them is split again.
TEST_F(OvertakenAdd, LeavesTheLeftPointerAtTheNearestLeaf) {
  start_with(4);
  add_quickly(15);
  add_slowly(5, header_lock + 2, [&] {
    for (const int number : {16, 17}) add_quickly(number);
  });
  EXPECT_EQ(quick.keys_downwards().size(), 8u);
}

}  // namespace
}  // namespace qta::test
