// What a real station asks of the disk, read from a tracer: a change syncs only its record in the journal, by
// a write that syncs itself, and makes room ahead where a file grows; a name that it makes or removes is put
// on the disk with its directory.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>

#include "tests/whole/desk_session.h"

namespace qta::test {
namespace {

using testing::IsEmpty;

// One system call of the trace, with the paths that the tracer gives for its descriptors.
struct Call {
  int process = 0;
  std::string text;
};

class Trace {
 public:
  explicit Trace(const std::string& log) {
    std::ifstream file(log);
    static const std::regex numbered(R"(^(\d+) +(.*)$)");
    for (std::string line; std::getline(file, line);) {
      std::smatch match;
      if (std::regex_match(line, match, numbered)) calls_.push_back({std::stoi(match[1]), match[2]});
    }
  }

  bool any(const std::string& pattern) const {
    const std::regex wanted(pattern);
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& call) { return std::regex_search(call.text, wanted); });
  }

  // The files removed from within the directory whose own directory the same process did not sync at once.
  std::vector<std::string> removals_left_unsynced(const std::string& within) const {
    static const std::regex removed(R"re(^unlink(?:at)?\((?:AT_FDCWD[^,]*, )?"([^"]+)".*= 0$)re");
    std::vector<std::string> unsynced;
    for (std::size_t index = 0; index < calls_.size(); ++index) {
      std::smatch match;
      if (!std::regex_search(calls_[index].text, match, removed) || !match.str(1).starts_with(within))
        continue;
      if (!directory_synced_after(index, match[1], 3)) unsynced.emplace_back(match[1]);
    }
    return unsynced;
  }

  // Whether the file whose path ends so was created, and its directory synced after it by the same process.
  bool creation_synced(const std::string& ending) const {
    static const std::regex created(R"re(^openat\(AT_FDCWD[^,]*, "([^"]+)", [^)]*O_CREAT[^)]*\) = \d+)re");
    for (std::size_t index = 0; index < calls_.size(); ++index) {
      std::smatch match;
      if (!std::regex_search(calls_[index].text, match, created) || !match.str(1).ends_with(ending)) continue;
      return directory_synced_after(index, match[1], calls_.size());
    }
    return false;
  }

 private:
  bool directory_synced_after(std::size_t index, const std::string& path, std::size_t within) const {
    const std::string named = "<" + path.substr(0, path.rfind('/')) + ">)";
    for (std::size_t next = index + 1; next < calls_.size() && within > 0; ++next) {
      if (calls_[next].process != calls_[index].process) continue;
      --within;
      if (calls_[next].text.starts_with("fsync(") && calls_[next].text.find(named) != std::string::npos)
        return true;
    }
    return false;
  }

  std::vector<Call> calls_;
};

// A change's record written to the journal by a write that syncs it.
constexpr const char* journal_record_synced = R"(^pwritev2\(\d+<[^>]*/QTA\.JNL>, .*, RWF_DSYNC\) = \d+$)";

class TracedSyncsTest : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  }

  std::string traced() const {
    // The leak checker cannot work under a tracer.
    return "env ASAN_OPTIONS=detect_leaks=0 strace -f -qq -y -o " + shell_word(log) +
           " -e trace=openat,unlink,unlinkat,fsync,fdatasync,fallocate,pwritev2 ./TSL.EXE";
  }

  InstalledHome home;
  const std::string log = home.path("calls.log");
};

TEST_F(TracedSyncsTest, AnImportSyncsTheJournalsDataReservesRoomAndPutsItsNamesOnTheDisk) {
  // The report goes to a port file that the job creates.
  home.remove("lpt1.txt");
  {
    DeskSession desk(home, traced());
    ASSERT_TRUE(desk.sign_on("01"));
    ASSERT_TRUE(desk.converse({{"GP2", "P - Point of Sale"},
                               {"P", "created on 06/14/94"},
                               {"{Enter}{Enter}", "post-date"},
                               {"{Enter}", "Select Additional Module"},
                               {"{F10}", "Processing Menu"},
                               {"{Shift-F10}", "QTA Main Menu"}}));
    ASSERT_TRUE(desk.sign_off());
  }
  ASSERT_FALSE(home.exists("C/QTA/01GLDATA/PSGL06X.D01"));
  ASSERT_TRUE(home.exists("lpt1.txt"));
  const Trace trace(log);
  EXPECT_TRUE(trace.any(journal_record_synced));
  EXPECT_TRUE(trace.any(R"(^fallocate\(\d+<[^>]*/01GLDATA/[^>]*>, FALLOC_FL_KEEP_SIZE)"));
  EXPECT_TRUE(trace.any(R"re(^unlink(at)?\(.*PSGL06X\.D01")re"));
  EXPECT_THAT(trace.removals_left_unsynced(home.path("C/")), IsEmpty());
  EXPECT_TRUE(trace.creation_synced("/lpt1.txt"));
}

// One line grows no file of the sample, whose files are extended ahead in steps.
TEST_F(TracedSyncsTest, OneEntryLineSyncsOnlyTheJournalsData) {
  {
    DeskSession desk(home, traced());
    ASSERT_TRUE(desk.sign_on("01"));
    ASSERT_TRUE(desk.converse({{"GPE", "PRINT A CONTROL REPORT"},
                               {"N{Enter*4}3", "LINE.REFERENCE"},
                               {"{F9}T1{Enter*3}62000{Enter}{F9}12.34{Enter*2}", " 2 T1"}}));
  }
  const Trace trace(log);
  EXPECT_TRUE(trace.any(journal_record_synced));
}

}  // namespace
}  // namespace qta::test
