#include "server/change_journal.h"

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/endings.h"
#include "server/journaled_files.h"
#include "tests/harness/test_station.h"

// The journal on its own: what the next holder finds and does, whatever the last one left.

namespace qta::test {
namespace {

using server::ChangeJournal;
using server::ChangeRecord;
using server::JournaledFiles;
using testing::HasSubstr;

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

  // A new station cannot hold the journal, and its problem names the journal and what is wrong with it.
  void expect_refused(TestStation& station, std::string_view named) {
    const auto refusing = journal(station);
    {
      const ChangeJournal::Hold hold(*refusing);
      EXPECT_NE(hold.error(), DosError::none);
    }
    EXPECT_THAT(refusing->problem(), HasSubstr("C:\\QTA\\QTA.JNL"));
    EXPECT_THAT(refusing->problem(), HasSubstr(std::string(named)));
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

// A station's files as the programs have them: the journal over the station's own file system.
struct JournaledStation {
  explicit JournaledStation(TestStation& station)
      : journal(station.files(), station.clock(), journal_name, station.machine.name, station.machine.boot),
        files(station.files(), journal) {}
  FileHandle open(const std::string& name = "C:\\QTA\\BOOK.DAT") {
    auto opened = files.open(name, {Access::read_write, Sharing::deny_none, Guard::by_caller});
    EXPECT_TRUE(opened);
    return std::move(*opened);
  }
  void write(File& file, std::uint64_t offset, std::string_view bytes) {
    const Latch latch(file, LatchMode::exclusive);
    ASSERT_EQ(file.write_at(offset, bytes), DosError::none);
  }
  // One change made and written, after which the journal has its room: the next commit writes the record and
  // the header, syncs, and then writes the file, so that a fault can be ordered at the file's own write.
  void make_room(File& file) {
    files.begin();
    write(file, 0, "0");
    ASSERT_EQ(files.commit(), DosError::none);
  }
  ChangeJournal journal;
  JournaledFiles files;
};

// Where the journal's header says that its records end.
std::uint64_t end_in_header(Home& home) {
  const std::string journal = home.read("C/QTA/QTA.JNL");
  std::uint64_t end = 0;
  for (int place = 7; place >= 0; --place)
    end = end << 8 | static_cast<unsigned char>(journal[16 + static_cast<std::size_t>(place)]);
  return end;
}

std::string read_all(File& file) {
  std::string bytes(64, '\0');
  bytes.resize(*file.read_at(0, bytes));
  return bytes;
}

TEST_F(ChangeJournalTest, AWriteOutsideAChangeIsNeverTakenBackByReplayingTheEpoch) {
  // Whoever starts next (the same machine and boot after the drive's server lost its power, another
  // machine of the same name, or a new boot) writes the epoch again; the later write must stand.
  for (const bool new_boot : {false, true}) {
    SCOPED_TRACE(new_boot ? "a new boot" : "the same boot");
    home.write("C/QTA/BOOK.DAT", "0123456789");
    {
      TestStation station(home);
      JournaledStation books(station);
      const FileHandle file = books.open();
      books.files.begin();
      books.write(*file, 2, "AB");
      ASSERT_EQ(books.files.commit(), DosError::none);
      books.write(*file, 2, "CD");
      ASSERT_EQ(file->sync(), DosError::none);
    }
    TestStation next(home);
    if (new_boot) next.machine.boot = "another start";
    EXPECT_EQ(hold_once(next), DosError::none);
    EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01CD456789");
  }
}

TEST_F(ChangeJournalTest, TheFirstHoldWritesTheWholeEpochAgainWhoeverWroteIt) {
  // Written and marked so, as in a normal commit; the power cut then took the writes back from the file.
  // Neither the boot nor the machine of the next station tells it so.
  for (const bool same_machine : {true, false}) {
    home.write("C/QTA/BOOK.DAT", "0123456789");
    {
      const auto journal_of_first = journal(first);
      const ChangeJournal::Hold hold(*journal_of_first);
      for (const auto& [offset, bytes] : {std::pair{2, "AB"}, std::pair{3, "XY"}}) {
        ASSERT_EQ(journal_of_first->append({{.path = "C:\\QTA\\BOOK.DAT", .ranges = {{offset, bytes}}}}),
                  DosError::none);
        journal_of_first->written();
      }
    }
    home.write("C/QTA/BOOK.DAT", "0123456789");
    TestStation after_the_cut(home, same_machine ? 0 : 1);
    if (!same_machine) after_the_cut.machine.name = "OTHER";
    EXPECT_EQ(hold_once(after_the_cut), DosError::none);
    EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01AXY56789");
    // And the journal is empty now, so a later write stands.
    home.write("C/QTA/BOOK.DAT", "0123456789");
    TestStation later(home);
    EXPECT_EQ(hold_once(later), DosError::none);
    EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "0123456789");
  }
}

// A station's first hold writes the epoch again while the others work on. Where its changes were all written,
// the files must never be other than they are, at any write: a byte that a later change wrote again is
// written only as that change left it, or another station could build on what an older change left.
TEST_F(ChangeJournalTest, WritingTheEpochAgainNeverShowsAFileAsAnOlderChangeLeftIt) {
  const std::string final_state = "Q1AXY567ZZ";
  {
    JournaledStation books(first);
    const FileHandle file = books.open();
    const std::vector<std::pair<std::uint64_t, std::string>> changes[] = {
        {{2, "AB"}}, {{3, "XY"}}, {{0, "Q"}, {8, "ZZ"}}};
    for (const auto& change : changes) {
      books.files.begin();
      for (const auto& [offset, bytes] : change) books.write(*file, offset, bytes);
      ASSERT_EQ(books.files.commit(), DosError::none);
    }
  }
  ASSERT_EQ(home.read("C/QTA/BOOK.DAT"), final_state);
  // The station starts and stops at each of its writes in turn, until one start gets through.
  for (int nth = 1;; ++nth) {
    TestStation next(home);
    next.faults().stop_at_write(nth);
    const DosError error = hold_once(next);
    EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), final_state) << "stopped at write " << nth;
    if (!failed(error) || nth == 50) break;
  }
}

// A large change keeps in its record only the bytes that it makes different, each against the file as the
// changes before it left it; replaying the epoch in order after a power cut rebuilds the file all the same.
TEST_F(ChangeJournalTest, ALargeChangeRecordsOnlyWhatItChangesAndReplaysWhole) {
  std::string book(40'000, '\0');
  for (std::size_t place = 0; place < book.size(); ++place) book[place] = static_cast<char>('a' + place % 26);
  home.write("C/QTA/BOOK.DAT", book);
  const auto records_end = [&] { return end_in_header(home); };
  std::string expected = book;
  {
    JournaledStation books(first);
    const FileHandle file = books.open();
    ASSERT_EQ(books.files.settle(), DosError::none);
    const std::uint64_t empty = records_end();
    // Whole pages written again, as a program rewrites a node or a block: two bytes differ, then one more,
    // while the first change's bytes are written again unchanged; then one near the end, and the file grows.
    const std::vector<std::pair<std::size_t, char>> changes[] = {
        {{100, 'X'}, {39'999, 'Z'}}, {{20'000, 'Y'}}, {{39'990, 'W'}}};
    for (const auto& bytes : changes) {
      for (const auto& [place, byte] : bytes) expected[place] = byte;
      if (&bytes == &changes[2]) expected += std::string(100, 'T');
      books.files.begin();
      books.write(*file, 0, expected);
      ASSERT_EQ(books.files.commit(), DosError::none);
    }
    EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), expected);
    // Each record begins a page of its own, which holds it whole.
    EXPECT_LE(records_end() - empty, 3 * 4096U);
  }
  // The power cut takes the changes back from the file; the journal still has them.
  home.write("C/QTA/BOOK.DAT", book);
  TestStation after_the_cut(home);
  EXPECT_EQ(hold_once(after_the_cut), DosError::none);
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), expected);
}

TEST_F(ChangeJournalTest, AChangeBegunOrALockTakenSeesADeadStationsChangeComplete) {
  JournaledStation live(first);
  const FileHandle file = live.open();
  ASSERT_EQ(live.files.settle(), DosError::none);
  // Another station dies between its record and its files, while this one is inside a change already.
  live.files.begin();
  TestStation dying(home);
  leave_unwritten(dying, "AB");
  ASSERT_EQ(file->lock(100, 1), DosError::none);
  EXPECT_EQ(read_all(*file), "01AB456789");
  live.files.begin();  // an inner change too
  live.files.abort();
  live.files.abort();
  leave_unwritten(dying, "CD");
  live.files.begin();
  EXPECT_EQ(read_all(*file), "01CD456789");
  // An inner change begun once the outer one has read the files looks at the journal again, before it
  // first reads them, and before it takes the latch of the file that the dead station's change writes.
  leave_unwritten(dying, "EF");
  live.files.begin();
  ASSERT_EQ(file->latch(LatchMode::shared), DosError::none);
  EXPECT_EQ(read_all(*file), "01EF456789");
  file->unlatch();
  live.files.abort();
  live.files.abort();
}

// A journal as the version before this one wrote it: header "QTAJRNL2", and records one after the other from
// byte 512, each checked by FNV-1a over its bytes one at a time. Each change writes bytes of BOOK.DAT.
std::string earlier_journal(const std::vector<std::pair<std::uint64_t, std::string>>& changes,
                            bool last_written) {
  const auto fnv = [](std::uint64_t hash, std::string_view bytes) {
    for (const unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211U;
    return hash;
  };
  constexpr std::uint64_t start = 14695981039346656037U;
  const auto number = [](std::string& out, std::uint64_t value, int bytes) {
    for (int place = 0; place < bytes; ++place) out.push_back(static_cast<char>(value >> (8 * place) & 0xFF));
  };
  std::string journal(512, '\0');
  std::uint64_t last = 0;
  for (const auto& [offset, bytes] : changes) {
    std::string record = "CHNG";
    number(record, 0, 4);
    number(record, 1, 8);
    number(record, 0, 8);
    record += std::string(
        "\x02"
        "vm"
        "\x04"
        "boot"
        "\x01"
        "\x00",
        10);
    const std::string path = "C:\\QTA\\BOOK.DAT";
    number(record, path.size(), 2);
    record += path;
    record += std::string(1 + 8 + 8, '\0');  // no cut, no final length
    number(record, 1, 4);
    number(record, offset, 8);
    number(record, bytes.size(), 4);
    record += bytes;
    for (int place = 0; place < 4; ++place)
      record[4 + place] = static_cast<char>(record.size() >> (8 * place));
    const std::uint64_t sum =
        fnv(fnv(start, std::string_view(record).substr(0, 16)), std::string_view(record).substr(24));
    for (int place = 0; place < 8; ++place) record[16 + place] = static_cast<char>(sum >> (8 * place));
    last = journal.size();
    journal += record;
  }
  std::string header = "QTAJRNL2";
  number(header, 1, 8);
  number(header, journal.size(), 8);
  number(header, last, 8);
  number(header, last_written ? 1 : 0, 1);
  number(header, fnv(start, header), 8);
  journal.replace(0, header.size(), header);
  return journal;
}

// An installation that the version before this one left with changes in its journal, the last of them not yet
// written to its file: the first station writes them all, and the journal's next epoch is of this version.
TEST_F(ChangeJournalTest, AJournalThatTheEarlierVersionLeftIsWrittenToTheFilesAndThenGoesOnInThisOne) {
  home.write("C/QTA/QTA.JNL", earlier_journal({{2, "AB"}, {3, "XY"}, {7, "Q"}}, false));
  EXPECT_EQ(hold_once(first), DosError::none);
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01AXY56Q89");
  JournaledStation books(first);
  const FileHandle file = books.open();
  books.files.begin();
  books.write(*file, 0, "z");
  ASSERT_EQ(books.files.commit(), DosError::none);
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "z1AXY56Q89");
  EXPECT_EQ(home.read("C/QTA/QTA.JNL").substr(0, 8), "QTAJRNL3");
  // A record of the earlier version that does not check out is damage, as one of this version is.
  std::string torn = earlier_journal({{2, "AB"}, {3, "XY"}}, true);
  torn[600] ^= 1;
  home.write("C/QTA/QTA.JNL", torn);
  TestStation next(home);
  EXPECT_NE(hold_once(next), DosError::none);
}

// Before anything of a change is in the journal, even a change that writes a file without reading or locking
// it, a station that had the file to itself has given it up: here the commit fails at its first write.
TEST_F(ChangeJournalTest, ACommitMakesAStationThatHadItsFileToItselfGiveItUpBeforeItsRecord) {
  JournaledStation live(first);
  const FileHandle file = live.open();
  live.write(*file, 0, "x");
  ASSERT_NE(file->sole_use_stretch(), 0U);
  TestStation other(home);
  JournaledStation blind(other);
  ASSERT_EQ(blind.files.settle(), DosError::none);
  const FileHandle theirs = blind.open();
  blind.files.begin();
  ASSERT_EQ(theirs->write_at(2, "AB"), DosError::none);
  other.faults().fail_write(1, DosError::write_fault);
  EXPECT_NE(blind.files.commit(), DosError::none);
  EXPECT_EQ(blind.files.last_commit().made, CommitOutcome::Made::nothing);
  EXPECT_EQ(file->sole_use_stretch(), 0U);
}

// A station stopped while it had the file to itself is waited for, and then the commit is refused with the
// file in use, having made nothing, then or later.
TEST_F(ChangeJournalTest, ACommitRefusedByAStationStoppedWithItsFileToItselfMakesNothing) {
  const pid_t stopped = ::fork();
  if (stopped == 0) {
    TestStation holder(home);
    auto file = holder.files().open("C:\\QTA\\BOOK.DAT", {Access::read_write, Sharing::deny_none});
    ::_exit(!file || failed((*file)->write_at(0, "0")) ? 1 : std::raise(SIGSTOP));
  }
  ASSERT_EQ(::waitpid(stopped, nullptr, WUNTRACED), stopped);
  JournaledStation blind(first);
  ASSERT_EQ(blind.files.settle(), DosError::none);
  const FileHandle file = blind.open();
  blind.files.begin();
  ASSERT_EQ(file->write_at(2, "AB"), DosError::none);
  EXPECT_EQ(blind.files.commit(), DosError::lock_violation);
  EXPECT_EQ(blind.files.last_commit().made, CommitOutcome::Made::nothing);
  ::kill(stopped, SIGKILL);
  ::waitpid(stopped, nullptr, 0);
  TestStation next(home);
  EXPECT_EQ(hold_once(next), DosError::none);
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "0123456789");
}

// A station that has the journal to itself leaves the header to say that its last change may not be written
// yet. Another station that comes to lock the journal makes it give the journal up first, writes that change
// again, and reads the files as the changes left them; from then on each change is marked as written.
TEST_F(ChangeJournalTest, AStationThatHadTheJournalToItselfLeavesTheNextOneEveryChangeWhole) {
  const auto marked_written = [&] { return home.read("C/QTA/QTA.JNL")[32] == '\1'; };
  JournaledStation books(first);
  const FileHandle file = books.open();
  ASSERT_EQ(books.files.settle(), DosError::none);
  for (const char* bytes : {"a", "b", "c"}) {
    books.files.begin();
    books.write(*file, 0, bytes);
    ASSERT_EQ(books.files.commit(), DosError::none);
  }
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "c123456789");
  EXPECT_FALSE(marked_written());
  TestStation other(home);
  JournaledStation theirs(other);
  const FileHandle their_file = theirs.open();
  ASSERT_EQ(theirs.files.settle(), DosError::none);
  EXPECT_TRUE(marked_written());
  EXPECT_EQ(read_all(*their_file), "c123456789");
  books.files.begin();
  books.write(*file, 1, "d");
  ASSERT_EQ(books.files.commit(), DosError::none);
  EXPECT_TRUE(marked_written());
  EXPECT_EQ(read_all(*their_file), "cd23456789");
}

// A station that has a file to itself, and has seen the journal whole since, takes locks and reads it
// without looking at the journal: nobody else can have written it. A station whose change names the file
// starts to use it before the change is in the journal, so the first gives the file up and looks again.
TEST_F(ChangeJournalTest, AFileThatAStationHadToItselfIsSeenAsADeadStationsChangeLeftIt) {
  JournaledStation live(first);
  const FileHandle file = live.open();
  ASSERT_EQ(live.files.settle(), DosError::none);
  live.write(*file, 0, "x");
  ASSERT_NE(file->sole_use_stretch(), 0U);
  ASSERT_EQ(file->lock(100, 1), DosError::none);
  ASSERT_EQ(file->unlock(100, 1), DosError::none);
  live.files.begin();
  TestStation dying(home);
  {
    const FileHandle theirs =
        *dying.files().open("C:\\QTA\\BOOK.DAT", {Access::read_write, Sharing::deny_none, Guard::by_caller});
    ASSERT_EQ(theirs->start_using(), DosError::none);
    EXPECT_EQ(file->sole_use_stretch(), 0U);
    leave_unwritten(dying, "AB");
  }
  ASSERT_EQ(file->lock(100, 1), DosError::none);
  EXPECT_EQ(read_all(*file), "x1AB456789");
  live.files.abort();
}

// A drive's server that restarts forgets every lock that a station holds, and lets it go on with its files.
// Another station may then take the lock and make its change; what the first then writes, in a change or
// outside one, must not land over it.
TEST_F(ChangeJournalTest, AStationWhoseLocksTheServerForgotWritesNothingMore) {
  JournaledStation forgotten(first);
  const FileHandle file = forgotten.open();
  forgotten.files.begin();
  ASSERT_EQ(file->lock(100, 1), DosError::none);
  forgotten.write(*file, 2, "AB");
  first.faults().forget_locks();

  TestStation other(home);
  JournaledStation taking(other);
  const FileHandle taken = taking.open();
  taking.files.begin();
  ASSERT_EQ(taken->lock(100, 1), DosError::none);
  taking.write(*taken, 2, "CD");
  ASSERT_EQ(taking.files.commit(), DosError::none);

  const auto expect_stopped = [](const std::function<void()>& write) {
    try {
      write();
      ADD_FAILURE() << "the station wrote on";
    } catch (const StationExit& stopped) {
      EXPECT_THAT(stopped.message, HasSubstr("no longer holds the locks of this station"));
    }
  };
  expect_stopped([&] { static_cast<void>(forgotten.files.commit()); });
  expect_stopped([&] { forgotten.write(*file, 4, "EF"); });
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01CD456789");
  // The other station, which lost nothing, goes on.
  taking.files.begin();
  taking.write(*taken, 6, "GH");
  EXPECT_EQ(taking.files.commit(), DosError::none);
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01CD45GH89");

  // A station that writes outside a change under a lock that the server forgot, its first look since.
  TestStation third(home);
  JournaledStation outside(third);
  const FileHandle unchanged = outside.open();
  ASSERT_EQ(unchanged->lock(200, 1), DosError::none);
  third.faults().forget_locks();
  ASSERT_EQ(taken->lock(200, 1), DosError::none);
  expect_stopped([&] { outside.write(*unchanged, 8, "IJ"); });
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01CD45GH89");
}

TEST_F(ChangeJournalTest, ADamagedJournalIsNamedAndNothingOlderIsWrittenOverNewer) {
  const auto damage_second_record = [](std::string& bytes) { bytes[512 + 60 + 40] ^= 0x55; };
  const auto zero_second_record = [](std::string& bytes) { std::fill_n(bytes.begin() + 512 + 60, 24, '\0'); };
  const auto zero_end = [](std::string& bytes) { std::fill_n(bytes.begin() + 16, 8, '\0'); };
  const auto flip_epoch = [](std::string& bytes) { bytes[8] ^= 0x04; };
  const auto huge_length = [](std::string& bytes) { bytes.replace(512 + 4, 4, "\x00\xFF\xFF\xFF", 4); };
  const auto later_version = [](std::string& bytes) { bytes[7] = '7'; };
  const auto foreign = [](std::string& bytes) { bytes.replace(0, 8, "garbage!"); };
  const std::vector<std::pair<std::function<void(std::string&)>, const char*>> cases = {
      {damage_second_record, "is damaged"},
      {zero_second_record, "is damaged"},
      {zero_end, "is damaged"},
      {flip_epoch, "is damaged"},
      {huge_length, "is damaged"},
      {later_version, "later version"},
      {foreign, "is damaged"}};
  for (const auto& [damage, named] : cases) {
    SCOPED_TRACE(named);
    home.remove("C/QTA/QTA.JNL");
    home.write("C/QTA/BOOK.DAT", "0123456789");
    {
      // Two changes of the same bytes, both written; the second one's record is then damaged.
      JournaledStation books(first);
      const FileHandle file = books.open();
      for (const std::string_view bytes : {"AB", "CD"}) {
        books.files.begin();
        books.write(*file, 2, bytes);
        ASSERT_EQ(books.files.commit(), DosError::none);
      }
    }
    std::string bytes = home.read("C/QTA/QTA.JNL");
    damage(bytes);
    home.write("C/QTA/QTA.JNL", bytes);
    TestStation next(home);
    expect_refused(next, named);
    EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01CD456789");
    EXPECT_EQ(home.read("C/QTA/QTA.JNL"), bytes);
    // A station's files stop with that message rather than work on, and leave no change open.
    JournaledStation stopped(next);
    EXPECT_THROW(static_cast<void>(stopped.files.settle()), StationExit);
    const FileHandle file = stopped.open();
    EXPECT_THROW(
        {
          stopped.files.begin();
          stopped.write(*file, 2, "EF");
          static_cast<void>(stopped.files.commit());
        },
        StationExit);
    EXPECT_FALSE(stopped.files.in_change());
    EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01CD456789");
  }
}

TEST_F(ChangeJournalTest, AJournalThatIsNoFileOrCannotBeWrittenIsRefusedAndNothingIsOverwritten) {
  namespace fs = std::filesystem;
  home.write("C/QTA/OTHER.DAT", "not a journal at all");
  fs::create_symlink(home.path("C/QTA/OTHER.DAT"), home.path("C/QTA/QTA.JNL"));
  const auto refused = [&](const char* named) {
    TestStation next(home);
    expect_refused(next, named);
  };
  refused("symbolic link");
  EXPECT_EQ(home.read("C/QTA/OTHER.DAT"), "not a journal at all");
  home.remove("C/QTA/QTA.JNL");
  fs::create_directory(home.path("C/QTA/QTA.JNL"));
  refused("directory");
}

TEST_F(ChangeJournalTest, AChangeBeyondTheRecordFormatIsRefusedBeforeAnythingIsWritten) {
  ChangeRecord many(70'000);
  for (std::size_t index = 0; index < many.size(); ++index)
    many[index].path = "C:\\QTA\\F" + std::to_string(index);
  const auto writer = journal(first);
  const ChangeJournal::Hold hold(*writer);
  ASSERT_EQ(hold.error(), DosError::none);
  const std::string before = home.read("C/QTA/QTA.JNL");
  EXPECT_NE(writer->append(many), DosError::none);
  EXPECT_EQ(home.read("C/QTA/QTA.JNL"), before);
  EXPECT_TRUE(writer->empty());
}

TEST_F(ChangeJournalTest, TwoHandlesOfOneFileShareWhatTheChangeHoldsBack) {
  JournaledStation books(first);
  const FileHandle one = books.open();
  const FileHandle other = books.open();
  books.files.begin();
  books.write(*one, 2, "AB");
  EXPECT_EQ(read_all(*other), "01AB456789");
  books.write(*other, 2, "CD");
  books.write(*one, 3, "X");
  ASSERT_EQ(books.files.commit(), DosError::none);
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01CX456789");
}

// A reader under a file's latch sees all of a change or none of it: the commit writes no file of the change
// until it holds the latches of them all.
TEST_F(ChangeJournalTest, ACommitWritesNoFileUntilItHoldsTheLatchesOfAllItsFiles) {
  home.write("C/QTA/LEDGER.DAT", "abcdefghij");
  first.use_real_clock();
  JournaledStation books(first);
  const FileHandle book = books.open();
  const FileHandle ledger = books.open("C:\\QTA\\LEDGER.DAT");
  ASSERT_EQ(books.files.settle(), DosError::none);

  TestStation reader(home);
  reader.use_real_clock();
  auto held =
      reader.files().open("C:\\QTA\\LEDGER.DAT", {Access::read, Sharing::deny_none, Guard::by_caller});
  ASSERT_TRUE(held);
  ASSERT_EQ((*held)->latch(LatchMode::shared), DosError::none);

  books.files.begin();
  books.write(*book, 2, "AB");
  books.write(*ledger, 2, "CD");
  std::thread committing([&] { EXPECT_EQ(books.files.commit(), DosError::none); });
  // Once the change is in the journal, the commit goes on to the files, and waits for the ledger's latch.
  const auto in_journal = [&] { return home.read("C/QTA/QTA.JNL").find("LEDGER.DAT") != std::string::npos; };
  for (int look = 0; look < 500 && !in_journal(); ++look)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(in_journal());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "0123456789");
  EXPECT_EQ(home.read("C/QTA/LEDGER.DAT"), "abcdefghij");

  (*held)->unlatch();
  committing.join();
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01AB456789");
  EXPECT_EQ(home.read("C/QTA/LEDGER.DAT"), "abCDefghij");
}

TEST_F(ChangeJournalTest, AnInnerChangeGivenUpTakesBackOnlyItsOwnWrites) {
  JournaledStation books(first);
  const FileHandle file = books.open();
  books.files.begin();
  books.write(*file, 0, "AAA");
  books.files.begin();
  // Written over twice within the outer change's bytes, carried on past their end, then cut: undone
  // newest first.
  books.write(*file, 1, "B");
  books.write(*file, 1, "CC");
  books.write(*file, 3, "DD");
  ASSERT_EQ(file->resize(2), DosError::none);
  books.files.abort();
  books.files.begin();
  books.write(*file, 9, "C");
  ASSERT_EQ(books.files.commit(), DosError::none);
  EXPECT_EQ(read_all(*file), "AAA345678C");
  ASSERT_EQ(books.files.commit(), DosError::none);
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "AAA345678C");
}

// The records that a station wrote itself it knows already; those of another station it must read. A
// checkpoint syncs the files of both before it drops them. (Each station's first hold checkpoints what came
// before it.)
TEST_F(ChangeJournalTest, ACheckpointSyncsTheFilesOfEveryChangeOfTheEpoch) {
  home.write("C/QTA/LEDGER.DAT", "abcdefghij");
  TestStation second(home);
  JournaledStation books(first);
  JournaledStation ledger(second);
  const FileHandle book = books.open();
  const FileHandle other = ledger.open("C:\\QTA\\LEDGER.DAT");
  for (JournaledStation* station : {&ledger, &books, &books, &ledger}) {
    station->files.begin();
    station->write(station == &books ? *book : *other, 2, "AB");
    ASSERT_EQ(station->files.commit(), DosError::none);
  }
  const std::size_t before = first.faults().write_log().size();
  ASSERT_EQ(books.files.checkpoint(), DosError::none);
  const std::vector<std::string>& log = first.faults().write_log();
  const auto synced = [&](std::string_view name) {
    return std::any_of(log.begin() + static_cast<std::ptrdiff_t>(before), log.end(),
                       [&](const std::string& path) { return path.ends_with(name); });
  };
  EXPECT_TRUE(synced("BOOK.DAT"));
  EXPECT_TRUE(synced("LEDGER.DAT"));
}

// A lock given up within a change stays held until the change ends: nobody else can take it meanwhile.
TEST_F(ChangeJournalTest, AHandleKeepsTheLocksGivenUpWithinAChangeUntilItEnds) {
  JournaledStation books(first);
  const FileHandle file = books.open();
  TestStation other(home);
  JournaledStation theirs(other);
  const FileHandle their_file = theirs.open();
  ASSERT_EQ(file->lock(100, 1), DosError::none);
  ASSERT_EQ(file->unlock(100, 1), DosError::none);
  ASSERT_EQ(their_file->lock(100, 1), DosError::none);  // given up outside a change
  ASSERT_EQ(their_file->unlock(100, 1), DosError::none);

  books.files.begin();
  ASSERT_EQ(file->lock(100, 1), DosError::none);
  ASSERT_EQ(file->unlock(100, 1), DosError::none);
  EXPECT_EQ(their_file->lock(100, 1), DosError::lock_violation);
  ASSERT_EQ(file->lock(100, 1), DosError::none);  // taken up again
  ASSERT_EQ(file->unlock(100, 1), DosError::none);
  EXPECT_EQ(their_file->lock(100, 1), DosError::lock_violation);
  ASSERT_EQ(books.files.commit(), DosError::none);
  EXPECT_EQ(their_file->lock(100, 1), DosError::none);
}

// At the end of a change the locks that it gave up go, those side by side in one run, and none of the locks
// between them that the handle still holds.
TEST_F(ChangeJournalTest, TheEndOfAChangeGivesUpItsLocksAndNoOthers) {
  JournaledStation books(first);
  const FileHandle file = books.open();
  TestStation other(home);
  JournaledStation theirs(other);
  const FileHandle their_file = theirs.open();
  ASSERT_EQ(file->lock(105, 1), DosError::none);  // held before the change and through it

  books.files.begin();
  for (const std::uint64_t offset : {104, 103, 106, 107, 100, 110})
    ASSERT_EQ(file->lock(offset, offset == 110 ? 3 : 1), DosError::none);
  for (const std::uint64_t offset : {107, 103, 110, 100, 106, 104})
    ASSERT_EQ(file->unlock(offset, offset == 110 ? 3 : 1), DosError::none);
  ASSERT_EQ(books.files.commit(), DosError::none);

  for (const std::uint64_t offset : {100, 103, 104, 106, 107, 110, 111, 112}) {
    EXPECT_EQ(their_file->lock(offset, 1), DosError::none) << offset;
    ASSERT_EQ(their_file->unlock(offset, 1), DosError::none);
  }
  EXPECT_EQ(their_file->lock(105, 1), DosError::lock_violation);
}

TEST_F(ChangeJournalTest, ACommitWhoseRecordIsOnTheDiskIsMadeAndSaysSo) {
  JournaledStation books(first);
  const FileHandle file = books.open();
  books.make_room(*file);
  // The file refuses the change's write once: the commit writes it again.
  books.files.begin();
  books.write(*file, 2, "AB");
  first.faults().fail_write(3, DosError::write_fault);
  EXPECT_EQ(books.files.commit(), DosError::none);
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01AB456789");
  EXPECT_FALSE(books.files.in_change());
  // It refuses every write from the record on: made, for the next station to write.
  books.files.begin();
  books.write(*file, 2, "CD");
  first.faults().stop_at_write(3);
  EXPECT_NE(books.files.commit(), DosError::none);
  EXPECT_EQ(books.files.last_commit().made, CommitOutcome::Made::by_next_station);
  TestStation next(home);
  EXPECT_EQ(hold_once(next), DosError::none);
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01CD456789");
}

TEST_F(ChangeJournalTest, ACommitThatFailsBeforeItsRecordIsSyncedHasMadeNothingThenOrLater) {
  JournaledStation books(first);
  const FileHandle file = books.open();
  ASSERT_EQ(books.files.settle(), DosError::none);
  // The header, then the record written and synced.
  for (const int nth : {1, 2}) {
    SCOPED_TRACE(nth);
    books.files.begin();
    books.write(*file, 2, "AB");
    first.faults().fail_write(nth, DosError::write_fault);
    EXPECT_NE(books.files.commit(), DosError::none);
    EXPECT_EQ(books.files.last_commit().made, CommitOutcome::Made::nothing);
    EXPECT_FALSE(books.files.in_change());
    TestStation next(home);
    EXPECT_EQ(hold_once(next), DosError::none);
    EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "0123456789");
  }
  // And the failure does not stick: the next commit is made.
  books.files.begin();
  books.write(*file, 2, "EF");
  EXPECT_EQ(books.files.commit(), DosError::none);
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01EF456789");
}

TEST_F(ChangeJournalTest, AStationThatWaitsForAnotherSaysSoAndThenThatNothingWasPosted) {
  JournaledStation books(first);
  const FileHandle file = books.open();
  ASSERT_EQ(books.files.settle(), DosError::none);
  std::vector<bool> told;
  books.journal.on_waiting([&](bool waiting) { told.push_back(waiting); });
  TestStation other(home);
  const auto holder = journal(other);
  const ChangeJournal::Hold held(*holder);
  ASSERT_EQ(held.error(), DosError::none);
  books.files.begin();
  books.write(*file, 2, "AB");
  EXPECT_NE(books.files.commit(), DosError::none);
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  EXPECT_EQ(books.files.last_commit().made, CommitOutcome::Made::nothing);
  EXPECT_TRUE(books.files.last_commit().waited_for_station);
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "0123456789");
}

TEST_F(ChangeJournalTest, ACommitWhoseFileStaysLatchedByAnotherStationIsMadeForTheNextStation) {
  JournaledStation books(first);
  const FileHandle file = books.open();
  ASSERT_EQ(books.files.settle(), DosError::none);
  TestStation other(home);
  auto latched =
      other.files().open("C:\\QTA\\BOOK.DAT", {Access::read, Sharing::deny_none, Guard::by_caller});
  ASSERT_TRUE(latched);
  ASSERT_EQ((*latched)->latch(LatchMode::shared), DosError::none);
  books.files.begin();
  books.write(*file, 2, "AB");
  EXPECT_NE(books.files.commit(), DosError::none);
  EXPECT_EQ(books.files.last_commit().made, CommitOutcome::Made::by_next_station);
  EXPECT_FALSE(books.files.in_change());
  (*latched)->unlatch();
  TestStation next(home);
  EXPECT_EQ(hold_once(next), DosError::none);
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01AB456789");
}

TEST_F(ChangeJournalTest, ADiskErrorDuringACommitIsNotPutToTheUserWhileTheJournalIsHeld) {
  JournaledStation books(first);
  const FileHandle file = books.open();
  books.make_room(*file);
  int asked = 0;
  const CriticalErrorScope prompt(first.files(), [&](const CriticalError&) {
    ++asked;
    return CriticalAnswer::fail;
  });
  books.files.begin();
  books.write(*file, 2, "AB");
  first.faults().fail_write(3, DosError::not_ready);  // the file's write, once the record is synced
  EXPECT_EQ(books.files.commit(), DosError::none);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01AB456789");
}

TEST_F(ChangeJournalTest, RecordsThatReachedTheDiskBeyondTheHeaderAreFoundAndWrittenAgain) {
  // A commit syncs its record alone. The power cut takes back the files and the header, which lags behind
  // the records that it kept. Whoever holds the journal next finds them: a station that starts, or one that
  // ran on while the drive's server lost its power, before it appends after them.
  for (const bool ran_on : {false, true}) {
    SCOPED_TRACE(ran_on ? "a station that ran on" : "a station that starts");
    home.write("C/QTA/BOOK.DAT", "0123456789");
    first.faults().cut_power_at_write(1'000'000);  // keeps what was synced, for the cut below
    JournaledStation books(first);
    const FileHandle file = books.open();
    ASSERT_EQ(books.files.settle(), DosError::none);
    const std::uint64_t empty = end_in_header(home);
    for (const auto& [offset, bytes] : {std::pair{2, "AB"}, std::pair{6, "XY"}}) {
      books.files.begin();
      books.write(*file, offset, bytes);
      ASSERT_EQ(books.files.commit(), DosError::none);
    }
    EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01AB45XY89");
    first.faults().power_back();
    ASSERT_EQ(home.read("C/QTA/BOOK.DAT"), "0123456789");
    ASSERT_EQ(end_in_header(home), empty);
    if (ran_on) {
      books.files.begin();
      books.write(*file, 0, "Z");
      ASSERT_EQ(books.files.commit(), DosError::none);
      EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "Z1AB45XY89");
    } else {
      TestStation next(home);
      EXPECT_EQ(hold_once(next), DosError::none);
      EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01AB45XY89");
    }
  }
}

TEST_F(ChangeJournalTest, AChangeNeverLiesOnTopOfWritesThatAPowerCutCouldStillTakeAway) {
  first.faults().cut_power_at_write(1'000'000);  // keeps what was synced, for the cut at the end
  {
    JournaledStation books(first);
    const FileHandle file = books.open();
    books.write(*file, 0, "X");  // outside a change, and not synced
    books.files.begin();
    books.write(*file, 2, "AB");
    ASSERT_EQ(books.files.commit(), DosError::none);
    first.faults().power_back();
  }
  TestStation after_the_cut(home);
  EXPECT_EQ(hold_once(after_the_cut), DosError::none);
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "X1AB456789");
}

}  // namespace
}  // namespace qta::test
