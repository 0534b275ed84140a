#include "engine/errors.h"
#include "served_station.h"

namespace qta::test {
namespace {

using namespace file_mode;
using testing::ElementsAre;
using testing::IsEmpty;

class FileSet : public testing::Test {
 protected:
  FileSet() {
    station.create("pair.dat", 32, {{8}, {3, key_type::compressed, true}});
    home.write("C/QTA/A.DAT", "0123456789");
    home.write("C/QTA/B.DAT", std::string(1024, 'b'));
  }

  KeyedPair pair_on_disk() const { return read_keyed_pair(home.path("C/QTA/PAIR.DAT")); }

  Home home;
  ServedStation station{home};
  ServedStation other{home};
  Gate& gate = station.gate;
};

TEST_F(FileSet, FilesAreNumberedByNameAndAPairHasOneNumber) {
  ASSERT_EQ(station.open({{"PAIR.KAT", file_mode::index}, {"PAIR.DAT", keyed_pair}, {"B.DAT"}, {"a.dat"}}),
            ST_OK);
  EXPECT_THAT(station.numbers, ElementsAre(4, 3, 2, 1));
  EXPECT_EQ(station.failing_entry, 0);
  const auto shape = [&](int file) {
    return std::vector{gate.tsv_reclen(file), gate.tsv_keycount(file), gate.tsv_keylen(file, 0),
                       gate.tsv_keylen(file, 9)};
  };
  EXPECT_THAT(shape(1), ElementsAre(0, 0, -1, -1));
  EXPECT_THAT(shape(3), ElementsAre(32, 2, 8, 3));
  EXPECT_THAT(shape(4), ElementsAre(0, 2, 8, 3));

  std::string record(32, ' ');
  RecordPosition position = 0;
  KeyEntry key;
  EXPECT_EQ(gate.tsv_read(4, 128, record), ST_BADARG);
  EXPECT_EQ(gate.tsv_addrec(1, record, position), ST_NOTOPEN);
  EXPECT_EQ(gate.tsv_firstkey(1, key), ST_NOTOPEN);
  EXPECT_EQ(gate.tsv_read(5, 1, record), ST_NOTOPEN);

  EXPECT_EQ(station.open({{"A.DAT"}}), ST_SETOPEN);
  EXPECT_EQ(gate.tsv_close(3), ST_OK);
  EXPECT_EQ(gate.tsv_close(3), ST_NOTOPEN);
  EXPECT_EQ(gate.tsv_firstkey(4, key), ST_NOKEY);
  EXPECT_EQ(gate.tsv_closeall(), ST_OK);
  EXPECT_EQ(other.open({{"PAIR.DAT", keyed_pair | exclusive}, {"A.DAT", exclusive}}), ST_OK);
}

TEST_F(FileSet, AFailedOpenNamesItsEntryAndLeavesNothingOpen) {
  station.create("HELD.DAT");
  home.write("C/QTA/LONE.DAT", home.read("C/QTA/PAIR.DAT"));
  ASSERT_EQ(other.open({{"HELD.DAT", keyed_pair | exclusive}}), ST_OK);
  const std::pair<SetEntry, Status> cases[] = {
      {{"NONE.DAT"}, ST_NOFILE},
      {{"NONE.DAT", keyed_pair}, ST_NOFILE},
      {{"LONE.DAT", keyed_pair}, ST_NOFILE},
      {{"HELD.DAT"}, ST_INUSE},
      {{"HELD.DAT", keyed_pair | read_only}, ST_INUSE},
      {{"PAIR.KAT", keyed_data}, ST_WRONGKIND},
      {{"PAIR.DAT", file_mode::index}, ST_WRONGKIND},
      {{"PAIR.KAT", keyed_pair}, ST_BADARG},
      {{"PAIR.DATA", keyed_pair}, ST_BADARG},
      {{"B.DAT", keyed_data}, ST_ERROR},
  };
  for (const auto& [entry, status] : cases) {
    EXPECT_EQ(station.open({entry, {"A.DAT", exclusive}}), status) << entry.name << ", mode " << entry.mode;
    EXPECT_EQ(station.failing_entry, 1);
  }
  EXPECT_EQ(gate.tsv_lasterror(), error_number(KE_FILETYPE));
  EXPECT_EQ(station.open({}), ST_BADARG);
  EXPECT_EQ(station.open(std::vector<SetEntry>(30, {"A.DAT"})), ST_BADARG);
  EXPECT_EQ(station.open({{"PAIR.DAT", keyed_pair | exclusive}, {"LONE.DAT", keyed_data | exclusive}}),
            ST_OK);
}

TEST_F(FileSet, PlainRecordsAreCountedInTheLengthOfTheBuffer) {
  ASSERT_EQ(station.open({{"A.DAT"}, {"B.DAT", read_only}}), ST_OK);
  std::string record(3, ' ');
  int length = 128;
  EXPECT_EQ(gate.tsv_get(1, 2, length, record), ST_BADARG);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(gate.tsv_get(1, 2, length, record), ST_OK);
  EXPECT_EQ(record, "345");
  EXPECT_EQ(gate.tsv_read(1, 4, record), ST_LOCKED) << "only a part of it is there";
  EXPECT_EQ(gate.tsv_read(1, 0, record), ST_BADARG);
  EXPECT_EQ(gate.tsv_put(1, 4, length, "xyz"), ST_OK);
  EXPECT_EQ(home.read("C/QTA/A.DAT"), "012345678xyz");
  EXPECT_EQ(gate.tsv_write(2, 1, "xyz"), ST_LOCKED);
}

TEST_F(FileSet, KeyedRecordsAreAddedRewrittenAndFreed) {
  ASSERT_EQ(station.open({{"PAIR.DAT", keyed_pair}}), ST_OK);
  RecordPosition first = 0;
  RecordPosition second = 0;
  EXPECT_EQ(gate.tsv_addrec(1, "short", first), ST_BADARG);
  ASSERT_EQ(gate.tsv_addrec(1, padded("first", 32), first), ST_OK);
  ASSERT_EQ(gate.tsv_addrecmem(1, padded("second", 40), second), ST_OK);
  EXPECT_EQ(gate.tsv_write(1, second, padded("changed", 32)), ST_OK);

  std::string record(34, '?');
  EXPECT_EQ(gate.tsv_read(1, second, record), ST_OK);
  EXPECT_EQ(record, padded("changed", 32) + "??");
  EXPECT_EQ(gate.tsv_read(1, second + 1, record), ST_BADARG);
  EXPECT_EQ(gate.tsv_read(1, second + 32, record), ST_ERROR);
  EXPECT_EQ(gate.tsv_write(1, second, "short"), ST_BADARG);
  EXPECT_EQ(gate.tsv_delrec(1, first + 1), ST_BADARG);
  EXPECT_EQ(gate.tsv_delrec(1, first), ST_OK);
  EXPECT_EQ(gate.tsv_delrec(1, first), ST_ERROR);
  EXPECT_EQ(gate.tsv_lasterror(), error_number(KE_FREED));

  FileInfo info;
  ASSERT_EQ(gate.tsv_fileinfo(1, info), ST_OK);
  EXPECT_EQ(std::tuple(info.record_slots, info.active_records, info.record_length), std::tuple(28u, 1u, 32));
  EXPECT_EQ(station.add("AGAIN"), first);
  ASSERT_EQ(other.open({{"PAIR.DAT", keyed_pair}}), ST_OK);
  EXPECT_EQ(other.lock({{1, first, 2}}), ST_OK);
}

TEST_F(FileSet, AListIsLockedWhollyOrNotAtAll) {
  ASSERT_EQ(station.open({{"PAIR.DAT", keyed_pair}}), ST_OK);
  const RecordPosition first = station.add("1");
  station.add("2");
  const RecordPosition third = station.add("3");
  ASSERT_EQ(gate.tsv_closeall(), ST_OK);
  for (ServedStation* each : {&station, &other})
    ASSERT_EQ(each->open({{"B.DAT"}, {"PAIR.DAT", keyed_pair}}), ST_OK);
  ASSERT_EQ(other.lock({{2, third}}), ST_OK);

  EXPECT_EQ(station.lock({{2, first + 32, 2}, {2, first}, {1, 3, 2}}), ST_INUSE);
  EXPECT_EQ(station.failing_entry, 1);
  EXPECT_EQ(other.lock({{2, first, 2}, {1, 3, 2}}), ST_OK);

  std::string record(64, ' ');
  EXPECT_EQ(gate.tsv_read(1, 4, record), ST_OK);
  EXPECT_EQ(gate.tsv_read(1, 5, record), ST_LOCKED) << "the locks count in 128 bytes";
  EXPECT_EQ(gate.tsv_read(2, first, record), ST_OK);
  EXPECT_EQ(station.lock({{1, 4}}), ST_INUSE);
  EXPECT_EQ(other.unlock({{2, first, 3}, {1, 3, 2}}), ST_OK);
  EXPECT_EQ(station.lock({{2, first, 3}, {1, 4}}), ST_OK);

  EXPECT_EQ(station.lock({{1, 1}, {3, 1}}), ST_NOTOPEN);
  EXPECT_EQ(station.failing_entry, 2);
  EXPECT_EQ(station.unlock({{2, first + 1}}), ST_BADARG);
  EXPECT_EQ(station.lock({}), ST_BADARG);
}

TEST_F(FileSet, AFailedListGivesBackOnlyWhatItLocked) {
  ASSERT_EQ(station.open({{"PAIR.DAT", keyed_pair}}), ST_OK);
  const RecordPosition first = station.add("1");
  const RecordPosition second = station.add("2");
  const RecordPosition third = station.add("3");
  ASSERT_EQ(other.open({{"PAIR.DAT", keyed_pair}}), ST_OK);
  ASSERT_EQ(other.lock({{1, third}}), ST_OK);
  ASSERT_EQ(station.lock({{1, first}}), ST_OK);

  EXPECT_EQ(station.lock({{1, third}, {1, first, 2}, {1, second}}), ST_INUSE);
  EXPECT_EQ(station.failing_entry, 1);
  EXPECT_EQ(other.lock({{1, first}}), ST_INUSE) << "the station held it before the list";
  EXPECT_EQ(other.lock({{1, second}}), ST_OK) << "the list locked it twice, and gave it back";
}

TEST_F(FileSet, CreatingReplacesBothFilesOrNeither) {
  ASSERT_EQ(other.open({{"PAIR.DAT", keyed_pair}}), ST_OK);
  other.add("OLD");
  for (const int mode : {keyed_pair, keyed_data}) {
    ASSERT_EQ(other.gate.tsv_closeall(), ST_OK);
    ASSERT_EQ(other.open({{"PAIR.DAT", mode}}), ST_OK);
    EXPECT_EQ(gate.tsv_create("PAIR.DAT", 50, 0, {{4}}), ST_ERROR);
    EXPECT_EQ(keys_of(pair_on_disk()).size(), 1u);
  }
  ASSERT_EQ(other.gate.tsv_closeall(), ST_OK);
  EXPECT_EQ(gate.tsv_create("PAIR.DAT", 50, 0, {}), ST_BADARG);
  EXPECT_EQ(gate.tsv_create("PAIR.KAT", 50, 0, {{4}}), ST_BADARG);
  EXPECT_EQ(gate.tsv_create("PAIR.DAT", 50, 0, {{4}}), ST_OK);
  EXPECT_THAT(keyed_file_faults(pair_on_disk()), IsEmpty());
  EXPECT_THAT(live_records(pair_on_disk()), IsEmpty());

  station.create("bare");
  EXPECT_TRUE(home.exists("C/QTA/BARE.K"));
  EXPECT_EQ(gate.tsv_create("NEW.DAT", 50, 0, {{4}, {64}}), ST_ERROR);
  EXPECT_EQ(gate.tsv_lasterror(), error_number(KE_KEYLEN));
  for (int nth = 1; !home.exists("C/QTA/NEW.DAT"); ++nth) {
    ASSERT_FALSE(home.exists("C/QTA/NEW.KAT"));
    station.faults().fail_write(nth);
    const Status status = gate.tsv_create("NEW.DAT", 50, 0, {{4}, {4}});
    ASSERT_EQ(status, station.faults().struck() ? ST_ERROR : ST_OK);
    ASSERT_EQ(home.exists("C/QTA/NEW.DAT"), status == ST_OK);
  }
}

TEST_F(FileSet, AFullDiskIsAnErrorAndTheFilesStayUsable) {
  ASSERT_EQ(station.open({{"PAIR.DAT", keyed_pair | exclusive}}), ST_OK);
  station.add("FIRST");
  station.faults().fill_disk_at_write(1);
  KeyEntry key;
  Status status = ST_OK;
  while (!failed(status)) status = gate.tsv_addrec(1, blanks(32), key.position);
  EXPECT_EQ(status, ST_LOCKED);
  int keys = 0;
  for (status = ST_OK; !failed(status); ++keys) status = gate.tsv_addkey(1, {1, zero_padded(keys, 8), 128});
  EXPECT_EQ(status, ST_ERROR);
  EXPECT_THAT(keyed_file_faults(pair_on_disk()), IsEmpty());

  station.faults().fail_write(0);
  station.add("LAST");
  EXPECT_THAT(keyed_file_faults(pair_on_disk()), IsEmpty());
  EXPECT_EQ(keys_of(pair_on_disk()).size(), keys + 1u);
}

TEST_F(FileSet, AFreeRecordThatCannotBeFilledGoesBackToTheChain) {
  ASSERT_EQ(station.open({{"PAIR.DAT", keyed_pair}}), ST_OK);
  RecordPosition position = 0;
  ASSERT_EQ(gate.tsv_addrec(1, blanks(32), position), ST_OK);
  ASSERT_EQ(gate.tsv_delrec(1, position), ST_OK);
  station.faults().fail_write(2);
  EXPECT_EQ(gate.tsv_addrec(1, blanks(32), position), ST_LOCKED);
  EXPECT_THAT(live_records(pair_on_disk()), IsEmpty());
  ASSERT_EQ(other.open({{"PAIR.DAT", keyed_pair}}), ST_OK);
  EXPECT_EQ(other.add("NEXT"), 128u);
}

TEST_F(FileSet, ASyncThatFailsInEitherFileIsReported) {
  for (const int nth : {1, 2}) {
    ASSERT_EQ(station.open({{"PAIR.DAT", keyed_pair}}), ST_OK);
    station.add(std::to_string(nth));
    station.faults().fail_write(nth);
    EXPECT_EQ(gate.tsv_sync(1), ST_ERROR);
    station.faults().fail_write(1);
    EXPECT_EQ(gate.tsv_closeall(), ST_ERROR);
  }
}

TEST_F(FileSet, ADiskErrorIsPutToTheUserWhoRetriesOrEscapes) {
  ASSERT_EQ(station.open({{"A.DAT"}}), ST_OK);
  station.script()
      .see("Drive not ready.  Press 'RETURN' to try again, otherwise press 'ESC':")
      .type("x{Enter}")
      .see("Disk error.")
      .type("{Esc}");
  station.run([&] {
    station.faults().fail_write(1, DosError::not_ready);
    EXPECT_EQ(gate.tsv_write(1, 1, "new"), ST_OK);
    station.faults().fail_write(1, DosError::write_fault);
    EXPECT_EQ(gate.tsv_write(1, 2, "bad"), ST_ERROR);
    EXPECT_EQ(gate.tsv_lasterror(), -1);
    EXPECT_EQ(gate.tsv_write(1, 3, "end"), ST_OK);
    return 0;
  });
  EXPECT_EQ(home.read("C/QTA/A.DAT"), "new345end9");
}

TEST_F(FileSet, StartingAgainSucceedsWhileThereAreSlotsEnough) {
  EXPECT_EQ(gate.tsv_start(55), ST_OK);
  EXPECT_EQ(gate.tsv_start(56), ST_ERROR);
}

}  // namespace
}  // namespace qta::test
