/*
 * Checks the keyed-file engine's record calls, its error numbers and its sharing of file handles,
 * mostly with two stations on one file. A record's position is its byte offset in the file, and 0
 * stands for failure, after which last_error() tells the reason. With 16-byte records the first
 * lies at 128, the next at 144 and so on, and the tests count on these numbers. Some tests write
 * into the file behind the engine's back to see that damage is reported.
 */
#include "engine_station.h"

namespace qta::test {
namespace {

class Records : public testing::Test {
 protected:
  // The checks here are EXPECT because an ASSERT returns from its function, which a constructor
  // does not allow. add() uses EXPECT too, since it returns a value.
  Records() {
    EXPECT_EQ(station.kfcreatedat(data_file, "T.DAT", 16, 0, shared), KE_OK);
    EXPECT_EQ(other.kfopen(data_file, "T.DAT", shared), KE_OK);
  }

  FilePosition add(std::string_view content = "in use") {
    const FilePosition position = station.kfnewrec(data_file);
    EXPECT_EQ(station.kfwriterec(data_file, position, padded(content, 16)), KE_OK);
    return position;
  }

  // The stations are built from the home, so it has to be declared before them.
  Home home;
  EngineStation station{home};
  EngineStation other{home};
};

TEST_F(Records, AnotherStationReadsANewRecordButCannotLockItYet) {
  const FilePosition position = add("hello");
  std::string record(16, '?');
  EXPECT_EQ(other.kfreadrec(data_file, position, record), KE_OK);
  EXPECT_EQ(record, padded("hello", 16));
  EXPECT_EQ(other.kflockrec(data_file, RecordLockAction::lock, position), KE_LOCKREC);
  EXPECT_EQ(other.clock().microseconds(), station.clock().microseconds())
      << "a record lock is not waited for";
  // This station never got the lock, so it has none to give back.
  EXPECT_EQ(other.kflockrec(data_file, RecordLockAction::unlock, position), KE_UNLOCKREC);

  // Deleting also ends the creator's lock: the other station gets the same position at once. The
  // count of active records is then 1 again, also as seen by the station that did not add the
  // record.
  EXPECT_EQ(station.kfdelrec(data_file, position), KE_OK);
  EXPECT_EQ(other.kfnewrec(data_file), position);
  EXPECT_EQ(station.kfactive(data_file), 1u);
}

TEST_F(Records, PositionsOutsideTheRecordsAreRefused) {
  const FilePosition position = add();
  std::string record(16, '?');
  EXPECT_EQ(station.kfreadrec(data_file, 0, record), KE_ZEROREC);
  EXPECT_EQ(station.kfwriterec(data_file, 16, record), KE_ZEROREC) << "that is inside the header";
  EXPECT_EQ(station.kfreadrec(data_file, position + 16, record), KE_PASTEND);
  EXPECT_EQ(station.kfreadrec(data_file, position, {}), KE_NULLBUF);
  // 112 is a multiple of the record length but lies below the first record at 128. The next line
  // tries 129, which is past the header but not at the start of a record.
  EXPECT_EQ(station.kfdelrec(data_file, 112), KE_ZEROREC);
  EXPECT_EQ(station.kfdelrec(data_file, position + 1), KE_ZEROREC);
}

TEST_F(Records, ASecondReleaseIsRefusedAnywhereInTheChain) {
  const std::vector<FilePosition> positions = {add(), add(), add()};
  // A released record starts with the byte FF and the position of the next free one, low byte
  // first. This live record at 176 imitates one that links to 128, so its content alone cannot
  // show whether it is free.
  const FilePosition looks_free = add(std::string_view("\xFF\x80\0\0\0", 5));
  for (const FilePosition position : positions) ASSERT_EQ(station.kfdelrec(data_file, position), KE_OK);
  for (const FilePosition position : positions) EXPECT_EQ(other.kfdelrec(data_file, position), KE_FREED);
  EXPECT_EQ(station.kfactive(data_file), 1u);
  EXPECT_EQ(station.kfdelrec(data_file, looks_free), KE_OK);

  // The record released last is reused first: 176, 160, 144, 128. Then the chain is empty and the
  // file grows by a record at 192.
  for (const FilePosition expected :
       {looks_free, positions[2], positions[1], positions[0], looks_free + 16}) {
    EXPECT_EQ(add(), expected);
  }
}

TEST_F(Records, ADamagedChainIsAnErrorAndNoRecordIsHandedOutTwice) {
  const std::vector<FilePosition> positions = {add(), add(), add(std::string_view("\xFF\0\0\0\0", 5))};
  ASSERT_EQ(station.kfdelrec(data_file, positions[0]), KE_OK);
  ASSERT_EQ(station.kfdelrec(data_file, positions[1]), KE_OK);
  const FileHandle file = *station.files().open("T.DAT", {Access::read_write});
  // Record 128 was released first and so ends the chain. Writing 144 as its link closes a ring,
  // 144 to 128 to 144. One byte is enough because the position is below 256.
  ASSERT_EQ(file->write_at(positions[0] + 1, std::string(1, static_cast<char>(positions[1]))),
            DosError::none);

  // The third record is live but looks free, and the ring offers no end at which the search could
  // settle the matter.
  EXPECT_EQ(station.kfdelrec(data_file, positions[2]), KE_NOTFREE);
  EXPECT_EQ(add(), positions[1]);
  EXPECT_EQ(add(), positions[0]);
  // Both records of the ring are in use by now, and add() has overwritten their free marks. The
  // link from 128 leads back to 144, which must not be handed out again.
  EXPECT_EQ(station.kfnewrec(data_file), 0u);
  EXPECT_EQ(station.last_error(), KE_NOTFREE);
}

TEST_F(Records, AFileThatLostItsTailOrReachedFourGigabytesDoesNotGrow) {
  for (int count = 0; count < 4; ++count) add();
  const FileHandle file = *station.files().open("T.DAT", {Access::read_write});
  // The file now ends at 148, four bytes into the second record. The header still counts four
  // records, so reading the second is damage and not KE_PASTEND.
  ASSERT_EQ(file->resize(128 + 20), DosError::none);
  std::string record(16, '?');
  EXPECT_EQ(other.kfreadrec(data_file, 128 + 16, record), KE_DAMAGED);
  EXPECT_EQ(other.kfnewrec(data_file), 0u);
  EXPECT_EQ(other.last_error(), KE_DAMAGED);

  // The highest 32-bit value goes into the header while the tail is still missing. The answer
  // changes from KE_DAMAGED to KE_FULL, so the limit is looked at first.
  ASSERT_EQ(file->write_at(28, "\xFF\xFF\xFF\xFF"), DosError::none);
  EXPECT_EQ(other.kfnewrec(data_file), 0u);
  EXPECT_EQ(other.last_error(), KE_FULL);
}

TEST_F(Records, AFileGrowsRecordByRecordWhenThereIsNoRoomForAStep) {
  ASSERT_EQ(station.kfcreatedat(2, "STEP.DAT", 16, 1024, exclusive), KE_OK);
  station.faults().fail_write(1);
  EXPECT_EQ(station.kfnewrec(2), 128u);
  // The physical end is the offset of the last byte: 128 + 16 - 1 = 143, room for one record and
  // not for the step of 1024.
  EXPECT_EQ(station.known_header(2).physical_end, 143u);
}

TEST(Engine, MisuseIsAnsweredWithItsErrorNumber) {
  Home home;
  EngineStation station(home);
  // The station has already started its engine, yet the bad argument is reported before
  // KE_STARTED.
  EXPECT_EQ(station.kfinit(2, 30, 1), KE_BADINIT);
  EXPECT_EQ(station.kfinit(3, 30, 1), KE_STARTED);
  EXPECT_EQ(station.kfopen(0, "T.DAT", shared), KE_OPEN);
  EXPECT_EQ(station.kfcreatedat(30, "T.DAT", 16, 0, shared), KE_FILENO);
  EXPECT_EQ(station.kfcreatedat(0, "T.DAT", 4, 0, shared), KE_RECLEN);
  EXPECT_EQ(station.kfcreatedat(0, "NO\\T.DAT", 16, 0, shared), KE_DATCREATE);
  ASSERT_EQ(station.kfcreatedat(4, "T.DAT", 16, 0, shared), KE_OK);
  EXPECT_EQ(station.kfcreatedat(0, "T.DAT", 16, 0, shared), KE_DATEXISTS);

  EXPECT_EQ(station.kfcreateidx(0, "T.KAT", {8}, 32, 0, shared), KE_MEMBER);
  // The members of an index take the file numbers after its own. Index 29 with one more member
  // would need number 30, but the numbers end at 29. Index 3 would need 4, which T.DAT holds.
  EXPECT_EQ(station.kfcreateidx(29, "T.KAT", {8}, 1, 0, shared), KE_FILENO);
  EXPECT_EQ(station.kfcreateidx(3, "T.KAT", {8}, 1, 0, shared), KE_INUSE);
  EXPECT_EQ(station.kfcreateidx(0, "T.KAT", {35}, 0, 0, shared), KE_KEYTOOLONG);
  EXPECT_EQ(station.kfcreateidx(0, "T.KAT", {8, 2}, 0, 0, shared), KE_KEYTYPE);
  EXPECT_EQ(station.kfcreateidx(0, "T.DAT", {8}, 0, 0, shared), KE_IDXEXISTS);
  // This also shows that the refused calls above left no T.KAT behind.
  ASSERT_EQ(station.kfcreateidx(0, "T.KAT", {8}, 1, 0, shared), KE_OK);
  EXPECT_EQ(station.kfaddkey(1, "KEY", 128), KE_NOTOPEN);
  EXPECT_EQ(station.kfcreatemem(4, {8}, 1), KE_FILEKIND);
  EXPECT_EQ(station.kfcreatemem(0, {8}, 2), KE_MEMBER);
  ASSERT_EQ(station.kfcreatemem(0, {8}, 1), KE_OK);
  EXPECT_EQ(station.kfcreatemem(0, {8}, 1), KE_INUSE);

  EXPECT_EQ(station.kfopen(3, "T.KAT", shared), KE_INUSE) << "the second member's number is taken";
  // Position 0 means "not found" in the answers of searches, so no key may carry it.
  EXPECT_EQ(station.kfaddkey(0, "KEY", 0), KE_ZEROPOS);
  EXPECT_EQ(station.kfaddkey(4, "KEY", 128), KE_FILEKIND);
  EXPECT_EQ(station.kflockrec(0, RecordLockAction::lock, 128), KE_FILEKIND);
  EXPECT_EQ(station.kfclose(1), KE_MEMBER);
  EXPECT_EQ(station.kfclose(0), KE_OK);
  EXPECT_EQ(station.kfclose(0), KE_NOTOPEN);

  ASSERT_EQ(station.kfcreatedat(0, "V.DAT", 16, 0, shared | open_mode::variable_length), KE_OK);
  // Number 1 belonged to the member until the index was closed. The mode here does not mention
  // variable length, so the engine has to learn it from the file.
  ASSERT_EQ(station.kfopen(1, "V.DAT", shared), KE_OK);
  EXPECT_EQ(station.kfnewrec(1), 0u);
  EXPECT_EQ(station.last_error(), KE_FILEKIND);
}

TEST(Engine, OnlyAnOpenForWritingRecordsItsMode) {
  Home home;
  EngineStation station(home);
  station.create_index(wide_key, exclusive);
  // The read-only round must come first: only while the file still records exclusive can it show
  // that such an open leaves the byte at offset 8 alone.
  for (const auto& [mode, recorded] :
       {std::pair{shared | open_mode::read_only, exclusive}, {shared, shared}}) {
    ASSERT_EQ(station.kfclose(index_file), KE_OK);
    station.open_index(mode);
    EXPECT_EQ(home.read(index_path)[8], recorded);
    EXPECT_EQ(station.kfaddkey(index_file, numbered_key(1), 1), mode == shared ? KE_OK : KE_WRITE);
  }
}

TEST(Engine, The21stFileBorrowsTheHandleOfTheLongestUnusedWithoutLocks) {
  Home home;
  EngineStation station(home);
  const auto name = [](int file) { return "F" + std::to_string(file); };
  // Opening with deny_all succeeds only while nobody else has the file open, so it tells whether
  // the engine still holds a handle.
  const auto take = [&](int file) {
    return station.files().open(name(file), {Access::read, Sharing::deny_all});
  };
  for (int file = 0; file <= 20; ++file) {
    ASSERT_EQ(station.kfcreatedat(file, name(file), 16, 0, shared), KE_OK);
    // The new record stays locked. File 0 is the longest unused, but giving up its handle would
    // lose the lock, so file 1 is the one to yield.
    if (file == 0) station.kfnewrec(file);
  }
  EXPECT_FALSE(take(0));
  EXPECT_FALSE(take(2));
  // While `held` lives, the engine cannot open file 1 again. The handle is released at the end of
  // the if statement, before the last check.
  if (const auto held = take(1)) {
    EXPECT_EQ(station.kfnewrec(1), 0u);
    EXPECT_EQ(station.last_error(), KE_REOPEN);
  } else {
    ADD_FAILURE() << "file 1 kept its handle";
  }
  // The file was created under a relative name, so opening it again must not depend on the current
  // directory.
  ASSERT_EQ(station.files().change_directory("\\"), DosError::none);
  EXPECT_EQ(station.kfnewrec(1), 128u);
}

}  // namespace
}  // namespace qta::test
