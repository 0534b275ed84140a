/*
 * Tests how host files appear through the DOS file system: names, searches, attributes, sharing,
 * permissions, critical errors and ordered faults. Tests on the Files fixture work on both sides,
 * with files for the DOS view and home for the host's, so that what one side does is checked from
 * the other. The last two go beneath the fixture: one mounts a host drive by itself to copy and
 * sync in the host, the other checks the arithmetic of free disk space.
 */
#include <sys/stat.h>

#include "platform/host/host_clock.h"
#include "platform/host/host_drive.h"
#include "platform/host/station_file_system.h"
#include "station_test.h"

namespace qta::test {
namespace {

using enum DosError;

struct Files : StationTest {
  // The names come in the order that the search returns them, with a blank after each. An error
  // comes back as its DOS number instead, so one string comparison covers both: "18" is no more
  // files, "3" is path not found.
  std::string found(std::string_view pattern, Attributes also = attribute::normal) {
    const auto entries = files.find(pattern, also);
    if (!entries) return std::to_string(error_number(entries.error()));
    std::string names;
    for (const DirectoryEntry& entry : *entries) names += entry.name + ' ';
    return names;
  }
  // The file must exist, because the result of describe() is used unchecked.
  bool due_for_backup(std::string_view path) { return files.describe(path)->attributes & attribute::archive; }
};

TEST_F(Files, PathsResolveAsUnderDosAndNeverLeaveTheDrive) {
  home.write("D/SUB/X", "");
  // This sets the current directory of D: without making D: the current drive. That is why "d:x"
  // below gives D:\SUB\X while names without a drive still start from C:\QTA.
  ASSERT_EQ(files.change_directory("d:\\sub"), none);
  // From C:\QTA one ".." leads to the root, so "../a/./b." is C:\A\B, but a second one would leave
  // the drive and is refused. Long names are cut to eight and three characters, and blanks and
  // dots at the end go. The name with a zero byte needs its length given, or the string would
  // already end at that byte and the case would test nothing.
  const std::pair<std::string, std::string> cases[] = {
      {"comp.d@@", "C:\\QTA\\COMP.D@@"},
      {"  ../a/./b.  ", "C:\\A\\B"},
      {"d:x", "D:\\SUB\\X"},
      {"\\", "C:\\"},
      {"muchtoolong.name", "C:\\QTA\\MUCHTOOL.NAM"},
      {"name    .a", "C:\\QTA\\NAME.A"},
      {std::string("a\0b", 3), "C:\\QTA\\A"},
      {"..\\..\\station.conf", "refused"},
      {"\\.. \\D", "refused"},
      {"...\\D", "refused"},
      {"a.b.c", "refused"},
      {"a*", "refused"},
      {"a\nb", "refused"},
      {"Q:\\X", "refused"},
  };
  for (const auto& [path, expected] : cases) {
    const auto full = files.full_path(path);
    // "refused" stands for any error; which one it is does not matter here.
    EXPECT_EQ(full ? *full : "refused", expected) << path;
  }
  EXPECT_EQ(files.current_drive(), 'C');
}

TEST_F(Files, HostNamesAreFoundInAnyCaseAndCreatedInCapitals) {
  home.write("C/QTA/Data/old.dat", "old");
  EXPECT_EQ(*read_file(files, "DATA\\OLD.DAT"), "old");
  EXPECT_EQ(write_file(files, "data\\OLD.DAT", "1"), none);
  EXPECT_EQ(write_file(files, "data\\new.dat", "2"), none);
  // The "1" shows that the write went into the existing lower-case file; a second file OLD.DAT
  // beside it would leave "old" here. The "2" is found only if the new file was created in
  // capitals.
  EXPECT_EQ(home.read("C/QTA/Data/old.dat") + home.read("C/QTA/Data/NEW.DAT"), "12");
  EXPECT_EQ(files.create("data\\old.dat", Creation::must_be_new).error(), file_exists);
  // A missing file, a missing directory on the way and a directory in place of a file have three
  // different errors.
  EXPECT_EQ(files.open("data\\none", {}).error(), file_not_found);
  EXPECT_EQ(files.open("none\\none", {}).error(), path_not_found);
  EXPECT_EQ(files.open("data", {}).error(), access_denied);
  EXPECT_TRUE(files.same_file("data\\old.dat", "\\qta\\DATA\\OLD.DAT"));
  EXPECT_FALSE(files.same_file("data\\old.dat", "data\\new.dat"));
}

TEST_F(Files, FindMatchesWildcardsAndShowsOnlyWhatIsAskedFor) {
  // One name does not fit the DOS form and must stay out of the listings; "gl.d0" fits and shows
  // in capitals. SUB/X is there to make the directory SUB.
  for (const std::string name :
       {"GL1.D01", "gl.d0", "AR.D01", "PLAIN", "SECRET.D01", "not-a-dos-name", "SUB/X"})
    home.write("C/QTA/" + name, "");
  ASSERT_EQ(::mkfifo(home.path("C/QTA/PIPE").c_str(), 0600), 0);
  ASSERT_EQ(files.set_attributes("SECRET.D01", attribute::hidden), none);
  // As in DOS, "*.*" also takes names without an extension, while "*" alone, two lines on, takes
  // only those. A "?" at the end of a part also matches nothing, so "gl?.d0?" finds GL.D0.
  EXPECT_EQ(found("*.*"), "AR.D01 GL.D0 GL1.D01 PLAIN ");
  EXPECT_EQ(found("c:gl?.d0?"), "GL.D0 GL1.D01 ");
  // The attributes asked for add to the normal files and do not replace them: PLAIN comes along
  // with the directory.
  EXPECT_EQ(found("\\QTA\\*", attribute::directory), "PLAIN SUB ");
  EXPECT_EQ(found("S*.D01", attribute::hidden), "SECRET.D01 ");
  // SUB exists, but a directory that was not asked for counts as not found.
  EXPECT_EQ(found("SUB"), "18");
  EXPECT_EQ(found("NONE\\*.*"), "3");
  // A pipe must be refused without opening it the ordinary way, since that can block until another
  // process opens the other end.
  EXPECT_EQ(files.open("PIPE", {}).error(), access_denied);
}

TEST_F(Files, AnyWriteSetsTheArchiveBitEvenWhenTheDateIsPutBack) {
  const DateTime date{1993, 2, 28, 13, 14, 16};
  const FileHandle file = *files.create("F");
  // In both rounds the bit is cleared while the file has this date, and then "b" is written. In
  // the second round the date is put back after the write, so an archive bit worked out from a
  // changed date alone would miss it.
  for (const bool date_put_back : {false, true}) {
    ASSERT_EQ(file->write_at(0, "a"), none);
    ASSERT_EQ(file->set_modified(date), none);
    EXPECT_EQ(files.describe("F")->modified, date);
    ASSERT_EQ(files.set_attributes("F", attribute::normal), none);
    EXPECT_FALSE(due_for_backup("F"));
    ASSERT_EQ(file->write_at(0, "b"), none);
    ASSERT_EQ(date_put_back ? file->set_modified(date) : none, none);
    EXPECT_TRUE(due_for_backup("F"));
  }
}

TEST_F(Files, AHeldOrReadOnlyFileKeepsItsContent) {
  home.write("C/QTA/F", "kept");
  home.write("C/QTA/NEW", "new");
  // The content is checked after the three attempts because replacing by create() could empty the
  // file before it is refused.
  const auto expect_refusals = [&](DosError error) {
    EXPECT_EQ(files.remove("F"), error);
    EXPECT_EQ(files.create("F", Creation::replace_existing, Sharing::deny_none).error(), error);
    EXPECT_EQ(files.replace("NEW", "F"), error);
    EXPECT_EQ(home.read("C/QTA/F"), "kept");
  };
  FileHandle holder = open("F", shared_reading);
  expect_refusals(sharing_violation);
  EXPECT_EQ(files.rename("F", "G"), sharing_violation);
  // The handle must go first, so that the refusals that follow come from the attribute alone, with
  // their own error.
  holder.reset();

  ASSERT_EQ(files.set_attributes("F", attribute::read_only), none);
  expect_refusals(access_denied);
  EXPECT_EQ(files.open("F", shared_writing).error(), access_denied);
  ASSERT_EQ(files.set_attributes("F", attribute::normal), none);

  // rename() does not overwrite an existing file; replace() does. NEW must still be there after
  // the refused attempts for these lines to get that far.
  EXPECT_EQ(files.rename("NEW", "F"), access_denied);
  EXPECT_EQ(files.rename("NEW", "D:F"), not_same_device);
  EXPECT_EQ(files.replace("NEW", "F"), none);
  EXPECT_EQ(home.read("C/QTA/F"), "new");
}

// A file held alone is read ahead where it is read in order; what it reads is always what the file holds.
TEST_F(Files, AFileHeldAloneReadsWhatItHoldsAfterItsOwnWritesAndCuts) {
  std::string content(200'000, '\0');
  // The pattern repeats after 23 bytes, which divides no power of two. A read that is wrong by one
  // record of 128 bytes therefore shows: 128 leaves a rest of 13.
  for (std::size_t at = 0; at < content.size(); ++at) content[at] = static_cast<char>('a' + at % 23);
  home.write("C/QTA/F", content);
  const FileHandle file = open("F", {Access::read_write, Sharing::deny_all});
  const auto read = [&](std::uint64_t offset, std::size_t length) {
    std::string bytes(length, '\0');
    const auto count = file->read_at(offset, bytes);
    bytes.resize(count ? *count : 0);
    return bytes;
  };
  // content is the model of the file and must follow each change made to it. Both substr() and
  // read_at() come back short at the end of the file, so reads across the end can be compared too.
  const auto expect_as_held = [&](std::uint64_t offset, std::size_t length) {
    EXPECT_EQ(read(offset, length), content.substr(offset, length)) << offset;
  };
  // Ten reads in order, up to byte 1,280, where the loop below goes on after the writes.
  for (std::uint64_t offset = 0; offset < 1'280; offset += 128) expect_as_held(offset, 128);
  // Within the bytes read ahead, across their end, and out of order.
  ASSERT_EQ(file->write_at(1'300, "written"), none);
  content.replace(1'300, 7, "written");
  ASSERT_EQ(file->write_at(65'530, "across"), none);
  content.replace(65'530, 6, "across");
  for (std::uint64_t offset = 1'280; offset < 66'000; offset += 128) expect_as_held(offset, 128);
  expect_as_held(150'000, 100);
  expect_as_held(1'290, 20);
  ASSERT_EQ(file->resize(66'000), none);
  content.resize(66'000);
  // Only 100 of the 128 bytes are left after the cut; bytes from beyond it that were read earlier
  // must not come back.
  expect_as_held(65'900, 128);
  ASSERT_EQ(file->write_at(66'000, "grown"), none);
  content += "grown";
  // Ten old bytes and the five new ones: the file's new end must be seen as well.
  expect_as_held(65'990, 128);
  EXPECT_EQ(home.read("C/QTA/F"), content);
}

TEST_F(Files, AReplacedFileKeepsItsPermissionsAndANewProgramCanBeRun) {
  const auto host_path = [&](const std::string& name) { return home.path("C/QTA/" + name); };
  const auto permissions = [&](const std::string& name) {
    struct stat status {};
    EXPECT_EQ(::stat(host_path(name).c_str(), &status), 0);
    // The mask takes off the file type, which st_mode also holds.
    return status.st_mode & ACCESSPERMS;
  };
  for (const char* name : {"SHARED.D01", "DRAFT.1", "DRAFT.2", "COPIED.EXE"})
    ASSERT_EQ(write_file(files, name, "content"), none);
  ASSERT_EQ(::chmod(host_path("SHARED.D01").c_str(), 0660), 0);
  EXPECT_EQ(permissions("DRAFT.1") & S_IXUSR, 0U);

  // The file that is replaced passes its permissions on, and those of the draft are lost.
  // RESTORED.EXE has no predecessor, so there the name of a program decides, as it does for
  // COPIED.EXE, which is created directly.
  ASSERT_EQ(files.replace("DRAFT.1", "SHARED.D01"), none);
  ASSERT_EQ(files.replace("DRAFT.2", "RESTORED.EXE"), none);
  EXPECT_EQ(permissions("SHARED.D01"), 0660U);
  EXPECT_NE(permissions("RESTORED.EXE") & S_IXUSR, 0U);
  EXPECT_NE(permissions("COPIED.EXE") & S_IXUSR, 0U);
}

TEST_F(Files, CriticalErrorsGoToTheHandlerAlsoOnOpenFiles) {
  home.remove("D");
  // No handler is set yet, so the error comes straight back.
  EXPECT_EQ(files.create("D:F").error(), not_ready);
  std::string asked;
  const CriticalErrorScope scope(files, [&](const CriticalError& error) {
    asked += error.drive + std::to_string(error.code()) + ' ';
    // Writing this file makes the directory D again, so the retry of create() finds the drive
    // ready. The other answers leave it in place.
    home.write("D/BACK", "");
    return error.error == write_protected ? CriticalAnswer::fail : CriticalAnswer::retry;
  });
  const FileHandle file = *files.create("D:F");
  // The order strikes one write only, so the retry goes through and the caller sees no error.
  station.faults().fail_write(1, write_fault);
  EXPECT_EQ(file->write_at(0, "data"), none);
  station.faults().fail_write(1, write_protected);
  // Closing makes a counted change of its own, which fails here because the handler gives up on
  // write protection. The data written before is still in the file.
  EXPECT_EQ(file->close(), write_protected);
  // These are the DOS critical error codes: 2 for a drive not ready, 10 for a write fault, 0 for
  // write protection.
  EXPECT_EQ(asked, "D2 D10 D0 ");
  EXPECT_EQ(home.read("D/F"), "data");
}

TEST_F(Files, InjectedFaultsFillTheDiskOrStopTheStation) {
  const FileHandle file = *files.create("F");
  station.faults().fill_disk_at_write(2);
  EXPECT_EQ(file->write_at(0, "ab"), none);
  // The disk is full from here on, but overwriting two bytes in place needs no room. The next
  // write would make the file grow from two to three bytes and fails.
  EXPECT_EQ(file->write_at(0, "AB"), none);
  EXPECT_EQ(file->write_at(2, "c"), disk_full);
  station.faults().stop_at_write(2);
  // The new order replaces the full disk and counts from 1 again, so this write passes and the
  // next one is the station's last.
  EXPECT_EQ(file->write_at(2, "c"), none);
  EXPECT_NE(file->write_at(0, "x"), none);
  EXPECT_FALSE(files.create("G"));
  EXPECT_EQ(home.read("C/QTA/F"), "ABc");
  // The wait ends in a hang-up, which run() turns into 129; the 0 only gives the lambda its result
  // type.
  EXPECT_EQ(station.run([&] { return station.console().wait_key(), 0; }), 129);
}

// Between two host files the bytes are copied in the host; a copy that the host cannot make says so, and one
// whose source ends early says how far it came. Files synced together need no sync of their own afterwards.
TEST(HostFiles, CopyInTheHostAndSyncTogether) {
  Home home;
  home.write("C/FROM", "0123456789");
  host::HostClock clock;
  host::StationFileSystem station_files;
  station_files.mount('C', std::make_unique<host::HostDrive>(home.path("C"), clock));
  FileSystem& files = station_files;
  const FileHandle source = *files.open("C:\\FROM", {});
  const FileHandle target = *files.create("C:\\TO");
  // The arguments are the offset in the source, the offset in the target and the length. "23456"
  // lands at 1, leaving a zero byte in front. The next copy asks for five bytes from 8, where the
  // source has only two.
  EXPECT_EQ(*target->copy_from(*source, 2, 1, 5), 5U);
  EXPECT_EQ(*target->copy_from(*source, 8, 6, 5), 2U);
  // A copy writes into the file it is called on, and the source was opened without asking for
  // write access.
  EXPECT_EQ(source->copy_from(*target, 0, 0, 1).error(), access_denied);

  const FileHandle other = *files.create("C:\\OTHER");
  ASSERT_EQ(other->write_at(0, "x"), none);
  EXPECT_EQ(files.sync_together({target.get(), other.get()}), none);
  EXPECT_EQ(target->close(), none);
  EXPECT_EQ(home.read("C/TO"), std::string(1, '\0') + "2345689");

  // The station's drives go through the fault plan, and a file from there cannot take a copy made
  // in the host.
  test::TestStation faulty(home);
  const FileHandle through_faults = *faulty.files().create("C:\\FAULTY");
  EXPECT_EQ(through_faults->copy_from(*source, 0, 0, 1).error(), invalid_function);
}

// Clusters hold 512 to 16,384 bytes in these cases. 32,766 blocks of 4,096 still keep their size;
// with one more, the cluster doubles and 16,383 remain, the half being dropped. At the largest
// cluster the count stops at 32,767, however much is free. A block of 64 KiB is split instead: 128
// KiB are 8 clusters of 16,384.
TEST(DiskSpace, CountsInTheDrivesOwnBlocksAsFarAsDosCanHoldTheCount) {
  constexpr std::uint64_t kib = 1024;
  const struct {
    std::uint64_t free_bytes, block_size;
    int clusters, cluster_size;
  } cases[] = {
      {8 * kib, 4 * kib, 2, 4096},
      {0, 4 * kib, 0, 4096},
      {1000, 512, 1, 512},
      {3 * kib, 1, 6, 512},
      {32766 * 4 * kib, 4 * kib, 32766, 4096},
      {32767 * 4 * kib, 4 * kib, 16383, 8192},
      {kib * kib * kib * kib, 4 * kib, 32767, 16384},
      {128 * kib, 64 * kib, 8, 16384},
  };
  for (const auto& each : cases) {
    const DiskSpace space = host::dos_disk_space(each.free_bytes, each.block_size);
    EXPECT_EQ(space.free_clusters, each.clusters) << each.free_bytes << " in " << each.block_size;
    EXPECT_EQ(space.bytes_per_cluster, each.cluster_size) << each.free_bytes << " in " << each.block_size;
  }
}

}  // namespace
}  // namespace qta::test
