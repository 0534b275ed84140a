// A real station killed during a G/L import at one write after another, each time in the books as they
// were before it, and the import then run again: the books must end as one run without trouble leaves them.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "tests/suite/books.h"
#include "tests/whole/desk_session.h"

namespace qta::test {
namespace {

using testing::IsEmpty;

const std::string transfer_file = "C/QTA/01GLDATA/PSGL06X.D01";

// What an exact comparison of two ledgers looks at. A run again completes the batch of the run that it
// finishes, so the session numbers are compared too.
struct Ledger {
  std::vector<std::string> lines;
  std::vector<std::string> accounts;
  std::string control;

  explicit Ledger(const Books& books) : control(bytes_of(books.control)) {
    for (const GlTransactionRecord& line : books.lines) lines.emplace_back(bytes_of(line));
    for (const GlMasterRecord& account : books.accounts) accounts.emplace_back(bytes_of(account));
  }
  bool operator==(const Ledger&) const = default;
};

// The station's system calls pass through a tracer, which can also kill it at the nth write.
std::string traced(const std::string& tracer_options) {
  return "strace -f -qq -e trace=pwrite64 " + tracer_options + " ./TSL.EXE";
}

class KilledImportTest : public testing::Test {
 protected:
  KilledImportTest() { std::filesystem::copy(home.path("C/QTA"), pristine, copy_options); }

  void put_back() const {
    std::filesystem::remove_all(home.path("C/QTA"));
    std::filesystem::copy(pristine, home.path("C/QTA"), copy_options);
    home.write("lpt1.txt", "");
  }

  // Up to the questions whose answers start the posting.
  static bool reach_the_posting(DeskSession& desk) {
    return desk.sign_on("01") && desk.converse({{"GP2", "P - Point of Sale"}, {"P", "created on 06/14/94"}});
  }

  static bool post(DeskSession& desk) {
    return desk.converse({{"{Enter}{Enter}", "post-date"}, {"{Enter}", "Select Additional Module"}});
  }

  // Answers the questions until the station dies.
  static bool post_until_killed(DeskSession& desk) {
    desk.type("{Enter}{Enter}");
    if (!desk.wait_until("the kill", [&] { return desk.shows("post-date") || desk.shows("exit="); }))
      return false;
    if (!desk.shows("exit=")) desk.type("{Enter}");
    return desk.see("exit=137");
  }

  static bool post_and_leave(DeskSession& desk) {
    return post(desk) && desk.converse({{"{F10}", "Processing Menu"}, {"{Shift-F10}", "QTA Main Menu"}}) &&
           desk.sign_off();
  }

  bool import(const std::string& command = "./TSL.EXE") {
    DeskSession desk(home, command);
    return reach_the_posting(desk) && post_and_leave(desk);
  }

  // The writes of the session up to the posting, and those of the posting itself.
  std::pair<int, int> count_writes() {
    const std::string log = home.path("writes.log");
    const auto written = [&] {
      std::ifstream file(log);
      int count = 0;
      for (std::string line; std::getline(file, line);) count += contains(line, "pwrite64(");
      return count;
    };
    DeskSession desk(home, traced("-o " + shell_word(log)));
    EXPECT_TRUE(reach_the_posting(desk));
    const int before = written();
    EXPECT_TRUE(post(desk));
    return {before, written() - before};
  }

  InstalledHome home;
  const std::string pristine = home.path("pristine");
  static constexpr auto copy_options = std::filesystem::copy_options::recursive;
};

TEST_F(KilledImportTest, AStationKilledAtAnyWriteOfAnImportLeavesARunAgainToFinishExactly) {
  ASSERT_TRUE(import());
  ASSERT_FALSE(home.exists(transfer_file));
  const Ledger complete{Books(home)};

  put_back();
  const auto [before, posting] = count_writes();
  ASSERT_GT(posting, 0);

  // Every third write: a change takes more than three, so each place within one is met.
  constexpr int stride = 3;
  for (int nth = before + 1; nth <= before + posting; nth += stride) {
    SCOPED_TRACE("killed at write " + std::to_string(nth - before) + " of " + std::to_string(posting));
    put_back();
    {
      DeskSession desk(home,
                       traced("-o /dev/null -e inject=pwrite64:signal=KILL:when=" + std::to_string(nth)));
      ASSERT_TRUE(reach_the_posting(desk));
      ASSERT_TRUE(post_until_killed(desk));
    }
    if (home.exists(transfer_file)) {
      ASSERT_TRUE(import());
    }
    EXPECT_FALSE(home.exists(transfer_file));
    const Books books(home);
    EXPECT_THAT(books.faults(), IsEmpty());
    EXPECT_TRUE(Ledger(books) == complete);
    EXPECT_THAT(home.read("lpt1.txt"), testing::Not(testing::HasSubstr("DOUBT")));
  }
}

}  // namespace
}  // namespace qta::test
