#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <random>

#include "platform/host/child_process.h"
#include "station_test.h"

namespace qta::test {
namespace {

using enum DosError;

// Other stations are real processes, which share a few counters with the test.
struct SharedFile : StationTest {
  struct Counters {
    std::atomic<int> inside;
    std::atomic<int> done;
  };

  SharedFile() {
    home.write("C/QTA/F", std::string(4096, 'a'));
    station.use_real_clock();
  }
  ~SharedFile() override { ::munmap(&counters, sizeof counters); }

  static pid_t start_process(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    try {
      ::_exit(body());
    } catch (...) {
      ::_exit(99);
    }
  }

  Counters& counters = *static_cast<Counters*>(
      ::mmap(nullptr, sizeof(Counters), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
};

TEST_F(SharedFile, SharingModesHoldBetweenProcessesAndBetweenHandles) {
  const std::pair<OpenMode, std::string> table[] = {
      {{Access::read, Sharing::deny_all}, "------"},   {{Access::read_write, Sharing::deny_all}, "------"},
      {{Access::read, Sharing::deny_write}, "--y-y-"}, {{Access::read_write, Sharing::deny_write}, "----y-"},
      {{Access::read, Sharing::deny_none}, "--yyyy"},  {{Access::read_write, Sharing::deny_none}, "----yy"},
  };
  for (const auto& [first, expected] : table) {
    const FileHandle holder = open("F", first);
    for (std::size_t column = 0; column < expected.size(); ++column) {
      const auto attempt = [&] { return error_number(files.open("F", table[column].first).error()); };
      const int outcome = error_number(expected[column] == 'y' ? none : sharing_violation);
      EXPECT_EQ(attempt(), outcome) << expected << column;
      EXPECT_EQ(host::wait_for_exit(start_process(attempt)), outcome) << expected << column;
    }
  }
}

// A station that is the only one to use a file writes it without the latch, and must give that up as soon
// as another station wants to read it: the reader waits for it, and never sees half a write. Here each
// write and each read is two bytes with a pause between them, in which the process does not wait.
TEST_F(SharedFile, AFileThatOneStationHadToItselfIsSharedOnceAnotherComes) {
  constexpr OpenMode latched_by_caller{Access::read_write, Sharing::deny_none, Guard::by_caller};
  const auto pause = [] {
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
         std::chrono::steady_clock::now() < end;)
      continue;
  };
  const pid_t writer = start_process([&] {
    const FileHandle file = open("F", latched_by_caller);
    for (int turn = 0; counters.done == 0; ++turn) {
      const std::string letter(1, static_cast<char>('a' + turn % 26));
      const Latch latch(*file, LatchMode::exclusive);
      if (failed(latch.error()) || failed(file->write_at(0, letter))) return 1;
      pause();
      if (failed(file->write_at(1, letter))) return 1;
      ++counters.inside;
    }
    return 0;
  });
  while (counters.inside < 100) usleep(1000);
  const FileHandle file = open("F", latched_by_caller);
  int torn = 0;
  int failures = 0;
  for (int turn = 0; turn < 300 && failures == 0; ++turn) {
    std::array<char, 2> halves{};
    const Latch latch(*file, LatchMode::shared);
    failures += failed(latch.error()) || !file->read_at(0, {&halves[0], 1});
    pause();
    failures += !file->read_at(1, {&halves[1], 1});
    torn += halves[0] != halves[1];
  }
  counters.done = 1;
  EXPECT_EQ(host::wait_for_exit(writer), 0);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(torn, 0);
}

// Nor does it keep the file while it waits: here it sleeps for longer than a latch is awaited.
TEST_F(SharedFile, AStationThatWaitsLetsOthersUseTheFileThatItHadToItself) {
  const pid_t sleeper = start_process([&] {
    const FileHandle file = open("F", shared_writing);
    if (failed(file->write_at(0, "b"))) return 1;
    counters.inside = 1;
    station.clock().sleep(30'000'000);
    return 0;
  });
  while (counters.inside == 0) usleep(1000);
  const FileHandle file = open("F", shared_writing);
  EXPECT_EQ(file->write_at(1, "c"), none);
  ::kill(sleeper, SIGKILL);
  host::wait_for_exit(sleeper);
}

// Nor while it works on other files only.
TEST_F(SharedFile, AStationBusyWithAnotherFileLetsOthersUseTheFileThatItHadToItself) {
  home.write("C/QTA/G", "g");
  const pid_t worker = start_process([&] {
    const FileHandle first = open("F", shared_writing);
    const FileHandle second = open("G", shared_writing);
    if (failed(first->write_at(0, "b"))) return 1;
    for (counters.inside = 1; counters.done == 0;)
      if (failed(second->write_at(0, "h"))) return 1;
    return 0;
  });
  while (counters.inside == 0) usleep(1000);
  const FileHandle file = open("F", shared_writing);
  EXPECT_EQ(file->write_at(1, "c"), none);
  counters.done = 1;
  EXPECT_EQ(host::wait_for_exit(worker), 0);
}

// A station that has a file to itself only notes the bytes that it locks. Whoever comes to lock or read
// them, in another process or through another handle, finds them locked all the same once it gets to use
// the file; the bytes that it unlocked meanwhile are free.
TEST_F(SharedFile, BytesLockedWhileAStationHadTheFileToItselfAreLockedForWhoeverComes) {
  const FileHandle owner = open("F", shared_writing);
  ASSERT_EQ(owner->write_at(0, "b"), none);
  ASSERT_NE(owner->sole_use_stretch(), 0U);
  ASSERT_EQ(owner->lock(10, 10), none);
  ASSERT_EQ(owner->lock(40, 5), none);
  ASSERT_EQ(owner->unlock(40, 5), none);
  const pid_t other = start_process([&] {
    const FileHandle file = open("F", shared_writing);
    std::array<char, 2> buffer{};
    if (file->lock(15, 1) != lock_violation || file->read_at(18, buffer).error() != lock_violation) return 1;
    return file->lock(40, 5) == none ? 0 : 2;
  });
  // The owner goes on with its work, as a station does, and sees the other wait.
  int status = 0;
  while (::waitpid(other, &status, WNOHANG) == 0) {
    const Latch latch(*owner, LatchMode::shared);
    usleep(1000);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(owner->sole_use_stretch(), 0U);
  // Another handle of the same process.
  const FileHandle neighbour = open("F", shared_reading);
  EXPECT_EQ(neighbour->lock(19, 2), lock_violation);
  EXPECT_EQ(owner->unlock(10, 10), none);
  EXPECT_EQ(neighbour->lock(19, 2), none);
}

// What a station keeps of a file that it has to itself, it reads again once another station has written
// the file, longer than it was.
TEST_F(SharedFile, AStationReadsAgainWhatAnotherWroteInAFileThatItHadToItself) {
  const FileHandle owner = open("F", shared_writing);
  std::array<char, 3> buffer{};
  ASSERT_EQ(owner->write_at(4094, "bb"), none);
  ASSERT_TRUE(owner->read_at(4094, buffer));
  ASSERT_NE(owner->sole_use_stretch(), 0U);
  const pid_t other = start_process([&] {
    const FileHandle file = open("F", shared_writing);
    return failed(file->write_at(4095, "zzz")) ? 1 : 0;
  });
  int status = 0;
  while (::waitpid(other, &status, WNOHANG) == 0) {
    const Latch latch(*owner, LatchMode::shared);
    usleep(1000);
  }
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_EQ(*owner->read_at(4094, buffer), 3U);
  EXPECT_EQ(std::string_view(buffer.data(), 3), "bzz");
  EXPECT_EQ(*owner->size(), 4098U);
  // The same through another handle of this process.
  ASSERT_TRUE(owner->read_at(0, buffer));
  const FileHandle neighbour = open("F", shared_writing);
  ASSERT_EQ(neighbour->write_at(1, "y"), none);
  ASSERT_TRUE(owner->read_at(0, buffer));
  EXPECT_EQ(std::string_view(buffer.data(), 3), "aya");
}

// Reads and writes of every length and place, through a handle that has the file to itself, find the file
// as the writes left it, as does the host.
TEST_F(SharedFile, AFileThatAStationHasToItselfReadsAsItWasWritten) {
  const FileHandle file = open("F", shared_writing);
  std::string model(4096, 'a');
  std::mt19937 random(24);
  const auto below = [&](std::size_t end) {
    return std::uniform_int_distribution<std::size_t>(0, end - 1)(random);
  };
  for (int step = 0; step < 3000; ++step) {
    const std::size_t offset = below(5 * 4096);
    const std::size_t length = below(step % 10 == 0 ? 20'000 : 600) + 1;
    if (step % 3 == 0) {
      std::string bytes(length, '\0');
      for (char& byte : bytes) byte = static_cast<char>('a' + below(26));
      ASSERT_EQ(file->write_at(offset, bytes), none);
      if (model.size() < offset + length) model.resize(offset + length, '\0');
      model.replace(offset, length, bytes);
    } else if (step % 97 == 0) {
      ASSERT_EQ(file->resize(offset), none);
      model.resize(offset, '\0');
    } else {
      std::string bytes(length, '\0');
      const auto count = file->read_at(offset, bytes);
      ASSERT_TRUE(count);
      const std::string expected = offset < model.size() ? model.substr(offset, length) : "";
      ASSERT_EQ(bytes.substr(0, *count), expected) << step;
      ASSERT_EQ(*file->size(), model.size()) << step;
    }
    ASSERT_NE(file->sole_use_stretch(), 0U);
  }
  EXPECT_EQ(home.read("C/QTA/F"), model);
}

TEST_F(SharedFile, ARaceForDenyAllNeverHasTwoWinners) {
  std::array<pid_t, 4> racers{};
  for (pid_t& racer : racers)
    racer = start_process([&] {
      while (counters.done < 400) {
        const auto file = files.open("F", {Access::read, Sharing::deny_all});
        if (!file) continue;
        if (++counters.inside != 1) return 1;
        station.clock().sleep(20);
        --counters.inside;
        ++counters.done;
      }
      return 0;
    });
  for (const pid_t racer : racers) EXPECT_EQ(host::wait_for_exit(racer), 0);
}

TEST_F(SharedFile, ARefusedAttemptKeepsNobodyElseOut) {
  const FileHandle holder = open("F", shared_reading);
  const pid_t intruder = start_process([&] {
    for (; counters.done == 0; ++counters.inside)
      if (files.open("F", {Access::read, Sharing::deny_all})) return 1;
    return 0;
  });
  int refusals = 0;
  for (int turn = 0; turn < 300 || counters.inside == 0; ++turn) refusals += !files.open("F", shared_writing);
  counters.done = 1;
  EXPECT_EQ(host::wait_for_exit(intruder), 0);
  EXPECT_EQ(refusals, 0);
}

TEST_F(SharedFile, AKilledProcessLeavesNoLock) {
  const pid_t victim = start_process([&] {
    const FileHandle file = open("F", shared_writing);
    if (failed(file->lock(0, 1)) || failed(file->latch(LatchMode::exclusive))) return 1;
    return std::raise(SIGSTOP);
  });
  ASSERT_EQ(::waitpid(victim, nullptr, WUNTRACED), victim);
  const FileHandle file = open("F", shared_writing);
  EXPECT_EQ(file->lock(0, 1), lock_violation);
  ::kill(victim, SIGKILL);
  host::wait_for_exit(victim);
  EXPECT_EQ(file->write_at(0, "b"), none);
}

TEST_F(SharedFile, ALockedRegionIsClosedToOtherHandlesWhateverTheirAccess) {
  std::array<char, 2> buffer{};
  for (const OpenMode mode : {shared_reading, shared_writing}) {
    const FileHandle owner = open("F", mode);
    const FileHandle reader = open("F", shared_reading);
    const FileHandle writer = open("F", shared_writing);
    ASSERT_EQ(owner->lock(10, 10), none);
    ASSERT_EQ(reader->lock(20, 1), none);
    EXPECT_EQ(owner->lock(10, 10), none);
    EXPECT_EQ(owner->lock(10, 11), lock_violation);
    EXPECT_EQ(reader->lock(19, 1), lock_violation);
    EXPECT_EQ(writer->lock(0, 11), lock_violation);
    EXPECT_EQ(reader->read_at(9, buffer).error(), lock_violation);
    EXPECT_EQ(writer->write_at(19, "x"), lock_violation);
    EXPECT_EQ(writer->resize(15), lock_violation);
    EXPECT_TRUE(reader->read_at(8, buffer));
    EXPECT_TRUE(owner->read_at(10, buffer));
    EXPECT_EQ(owner->unlock(10, 10), none);
    EXPECT_EQ(reader->lock(10, 10), none);
  }
}

TEST_F(SharedFile, NoRangeOfAProgramReachesTheSharingMarks) {
  const FileHandle file = open("F", shared_writing);
  ASSERT_EQ(file->lock(5, ~std::uint64_t{0}), none);
  EXPECT_TRUE(files.open("F", shared_writing));
  ASSERT_EQ(file->unlock(0, ~std::uint64_t{0}), none);
  ASSERT_EQ(file->unlock(0, 0), none);
  EXPECT_EQ(files.remove("F"), sharing_violation);
}

TEST_F(SharedFile, BusyReadersNeitherSeeHalfAWriteNorStarveTheWriter) {
  std::array<pid_t, 4> readers{};
  for (pid_t& reader : readers)
    reader = start_process([&] {
      const FileHandle file = open("F", {Access::read, Sharing::deny_none, Guard::by_caller});
      ++counters.inside;
      for (std::array<char, 2> halves{}; counters.done == 0 && halves[0] == halves[1];) {
        const Latch latch(*file, LatchMode::shared);
        if (failed(latch.error()) || !file->read_at(0, {&halves[0], 1})) return 1;
        station.clock().sleep(200);
        if (!file->read_at(1, {&halves[1], 1})) return 1;
      }
      return counters.done == 0 ? 2 : 0;
    });
  while (counters.inside < 4) station.clock().sleep(100);
  const FileHandle file = open("F", shared_writing);
  for (char letter = 'b'; letter <= 'z' && !HasFailure(); ++letter) {
    EXPECT_EQ(file->write_at(0, std::string(2, letter)), none);
    station.clock().sleep(1000);
  }
  counters.done = 1;
  for (const pid_t reader : readers) EXPECT_EQ(host::wait_for_exit(reader), 0);
}

TEST_F(SharedFile, TheWaitForALatchEnds) {
  TestStation impatient(home);
  const FileHandle holder = open("F", shared_writing);
  const Latch latch(*holder, LatchMode::exclusive);
  EXPECT_EQ(read_file(impatient.files(), "F").error(), lock_violation);
}

}  // namespace
}  // namespace qta::test
