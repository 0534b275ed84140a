#include "server/change_journal.h"

#include <gmock/gmock.h>

#include "tests/harness/test_station.h"

// The journal on its own: what the next holder finds and does, whatever the last one left.

namespace qta::test {
namespace {

using server::ChangeJournal;
using server::ChangeRecord;

const std::string journal_name = "C:\\QTA\\QTA.JNL";

class ChangeJournalTest : public testing::Test {
 protected:
  ChangeJournalTest() { home.write("C/QTA/BOOK.DAT", "0123456789"); }

  std::unique_ptr<ChangeJournal> journal(TestStation& station) {
    return std::make_unique<ChangeJournal>(station.files(), station.clock(), journal_name,
                                           station.machine.name, station.machine.boot);
  }

  // Appends a change to BOOK.DAT, as a station does that dies before it writes the change to the file.
  void leave_unwritten(TestStation& station, std::string_view bytes) {
    const auto dying = journal(station);
    const ChangeJournal::Hold hold(*dying);
    ASSERT_EQ(hold.error(), DosError::none);
    const ChangeRecord change{{.path = "C:\\QTA\\BOOK.DAT", .ranges = {{2, std::string(bytes)}}}};
    ASSERT_EQ(dying->append(change), DosError::none);
  }

  DosError hold_once(TestStation& station) {
    const auto next = journal(station);
    const ChangeJournal::Hold hold(*next);
    return hold.error();
  }

  Home home;
  TestStation first{home};
};

TEST_F(ChangeJournalTest, TheNextHolderWritesAChangeThatWasMadeButNotWritten) {
  leave_unwritten(first, "AB");
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "0123456789");
  TestStation next(home);
  EXPECT_EQ(hold_once(next), DosError::none);
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01AB456789");
  // Written once, and then never again: a later write of another station must stand.
  home.write("C/QTA/BOOK.DAT", "0123456789");
  EXPECT_EQ(hold_once(next), DosError::none);
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "0123456789");
}

TEST_F(ChangeJournalTest, ARecordThatNeverReachedTheDiskWholeIsNotWritten) {
  leave_unwritten(first, "AB");
  std::string bytes = home.read("C/QTA/QTA.JNL");
  bytes[512 + 40] ^= 0x55;  // inside the record, which its checksum then refuses
  home.write("C/QTA/QTA.JNL", bytes);
  TestStation next(home);
  EXPECT_EQ(hold_once(next), DosError::none);
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "0123456789");
}

TEST_F(ChangeJournalTest, RecordsBehindADamagedHeaderNeverPassForNewOnes) {
  leave_unwritten(first, "AB");
  std::string bytes = home.read("C/QTA/QTA.JNL");
  bytes.replace(0, 8, "garbage!");
  home.write("C/QTA/QTA.JNL", bytes);
  TestStation next(home);
  EXPECT_EQ(hold_once(next), DosError::none);
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "0123456789");
  // The journal goes on working.
  leave_unwritten(next, "CD");
  TestStation third(home);
  EXPECT_EQ(hold_once(third), DosError::none);
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01CD456789");
}

TEST_F(ChangeJournalTest, AfterThisMachineStartedAgainEveryChangeOfTheEpochIsWrittenAgainInOrder) {
  leave_unwritten(first, "AB");
  {
    // Written and marked so, as in a normal commit; the power cut then took the file's write back.
    const auto journal_of_first = journal(first);
    const ChangeJournal::Hold hold(*journal_of_first);
    const ChangeRecord change{{.path = "C:\\QTA\\BOOK.DAT", .ranges = {{3, "XY"}}}};
    ASSERT_EQ(journal_of_first->append(change), DosError::none);
    journal_of_first->written();
  }
  home.write("C/QTA/BOOK.DAT", "0123456789");
  TestStation after_the_cut(home);
  after_the_cut.machine.boot = "another start";
  EXPECT_EQ(hold_once(after_the_cut), DosError::none);
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01AXY56789");
  // And the journal is empty now, so a later write stands.
  home.write("C/QTA/BOOK.DAT", "0123456789");
  TestStation later(home);
  later.machine.boot = "another start";
  EXPECT_EQ(hold_once(later), DosError::none);
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "0123456789");
}

}  // namespace
}  // namespace qta::test
