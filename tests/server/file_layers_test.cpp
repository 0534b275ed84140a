// The journal through the file layers that the programs use: the station's drives, and every wrapper that a
// station puts around the files it opens.

#include <gmock/gmock.h>

#include "platform/host/host_devices.h"
#include "server/change_journal.h"
#include "server/journaled_files.h"
#include "tests/harness/test_station.h"

namespace qta::test {
namespace {

using server::ChangeJournal;
using server::JournaledFiles;
using testing::Contains;
using testing::Not;

// What reached the host's files, as "reserve BOOK.DAT", "sync_data QTA.JNL", "sync BOOK.DAT".
using CallLog = std::vector<std::string>;

class RecordedFile final : public File {
 public:
  RecordedFile(FileHandle file, CallLog& log, std::string name)
      : file_(std::move(file)), log_(log), name_(std::move(name)) {}

  DosError reserve(std::uint64_t size) override { return noted("reserve", file_->reserve(size)); }
  DosError sync() override { return noted("sync", file_->sync()); }
  DosError sync_data() override { return noted("sync_data", file_->sync_data()); }
  DosError write_synced(std::uint64_t offset, std::string_view bytes) override {
    return noted("write_synced", file_->write_synced(offset, bytes));
  }

  DosResult<std::size_t> read_at(std::uint64_t offset, std::span<char> buffer) override {
    return file_->read_at(offset, buffer);
  }
  DosError write_at(std::uint64_t offset, std::string_view bytes) override {
    return file_->write_at(offset, bytes);
  }
  DosResult<std::uint64_t> size() override { return file_->size(); }
  DosError resize(std::uint64_t size) override { return file_->resize(size); }
  DosResult<DateTime> modified() override { return file_->modified(); }
  DosError set_modified(const DateTime& time) override { return file_->set_modified(time); }
  DosError lock(std::uint64_t offset, std::uint64_t length) override { return file_->lock(offset, length); }
  DosError unlock(std::uint64_t offset, std::uint64_t length) override {
    return file_->unlock(offset, length);
  }
  DosError latch(LatchMode mode) override { return file_->latch(mode); }
  void unlatch() override { file_->unlatch(); }
  DosError close() override { return file_->close(); }

 private:
  DosError noted(const std::string& call, DosError error) {
    log_.push_back(call + " " + name_);
    return error;
  }

  FileHandle file_;
  CallLog& log_;
  std::string name_;
};

class RecordedDrive final : public Drive {
 public:
  RecordedDrive(std::unique_ptr<Drive> drive, CallLog& log) : drive_(std::move(drive)), log_(log) {}

  DosResult<FileHandle> open(const DrivePath& path, OpenMode mode) override {
    return recorded(drive_->open(path, mode), path);
  }
  DosResult<FileHandle> create(const DrivePath& path, OpenMode mode, Creation creation) override {
    return recorded(drive_->create(path, mode, creation), path);
  }
  DriveKind kind() const override { return drive_->kind(); }
  std::optional<std::string> host_path(const DrivePath& path) override { return drive_->host_path(path); }
  DosError remove(const DrivePath& path) override { return drive_->remove(path); }
  DosError rename(const DrivePath& from, const DrivePath& to, Creation creation) override {
    return drive_->rename(from, to, creation);
  }
  DosError make_directory(const DrivePath& path) override { return drive_->make_directory(path); }
  DosError remove_directory(const DrivePath& path) override { return drive_->remove_directory(path); }
  DosResult<DirectoryEntry> describe(const DrivePath& path) override { return drive_->describe(path); }
  DosResult<std::vector<DirectoryEntry>> list(const DrivePath& directory) override {
    return drive_->list(directory);
  }
  DosError set_attributes(const DrivePath& path, Attributes attributes) override {
    return drive_->set_attributes(path, attributes);
  }
  DosResult<DiskSpace> space() override { return drive_->space(); }
  DosError sync_file(const DrivePath& path) override { return drive_->sync_file(path); }

 private:
  DosResult<FileHandle> recorded(DosResult<FileHandle> file, const DrivePath& path) {
    if (!file || path.empty()) return file;
    return FileHandle(std::make_unique<RecordedFile>(std::move(*file), log_, path.back()));
  }

  std::unique_ptr<Drive> drive_;
  CallLog& log_;
};

// The journal and the files as a station's server has them, over a file system of its own.
struct Server {
  explicit Server(TestStation& station, FileSystem& files)
      : journal(files, station.clock(), server::journal_path(files), station.machine.name,
                station.machine.boot),
        changes(files, journal) {}

  // Writes the bytes at that offset of C:\QTA\BOOK.DAT, as one change.
  DosError change_book(std::uint64_t offset, std::string_view bytes) {
    changes.begin();
    auto book = changes.open("C:\\QTA\\BOOK.DAT", {Access::read_write, Sharing::deny_none});
    if (!book) {
      changes.abort();
      return book.error();
    }
    EXPECT_EQ((*book)->write_at(offset, bytes), DosError::none);
    EXPECT_EQ((*book)->close(), DosError::none);
    return changes.commit();
  }

  ChangeJournal journal;
  JournaledFiles changes;
};

class FileLayersTest : public testing::Test {
 protected:
  FileLayersTest() { home.write("C/QTA/BOOK.DAT", "0123456789"); }

  Home home;
  TestStation station{home};
};

TEST_F(FileLayersTest, AChangeReservesRoomWhereAFileGrowsAndSyncsOnlyItsRecordInTheJournal) {
  CallLog log;
  host::HostDevices devices(
      station, station.clock(), host::read_station_config(home.path("station.conf")), home.path("C/QTA"),
      [&](std::unique_ptr<Drive> drive) { return std::make_unique<RecordedDrive>(std::move(drive), log); });
  Server server(station, devices.files);

  ASSERT_EQ(server.change_book(2, "AB"), DosError::none);
  EXPECT_THAT(log, Not(Contains("reserve BOOK.DAT")));  // a change in place needs no room

  // Once the journal has its room, a change syncs its record alone, and not the rest of the journal.
  log.clear();
  ASSERT_EQ(server.change_book(8, "WXYZ"), DosError::none);
  EXPECT_THAT(log, Contains("reserve BOOK.DAT"));
  EXPECT_THAT(log, Contains("write_synced QTA.JNL"));
  EXPECT_THAT(log, Not(Contains("sync_data QTA.JNL")));
  EXPECT_THAT(log, Not(Contains("sync QTA.JNL")));
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01AB4567WXYZ");
}

TEST_F(FileLayersTest, ACommitOnAFullDiskMakesNothingThenOrLaterAndSaysTheDiskIsFull) {
  {
    Server server(station, station.files());
    // The journal has its room once it has taken a change.
    ASSERT_EQ(server.change_book(2, "AB"), DosError::none);
    station.faults().fill_disk_at_write(1);
    EXPECT_EQ(server.change_book(8, "WXYZ"), DosError::disk_full);
    EXPECT_TRUE(station.faults().struck());
  }
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01AB456789");

  TestStation next(home);
  Server after(next, next.files());
  EXPECT_EQ(after.changes.settle(), DosError::none);
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01AB456789");
  ASSERT_EQ(after.change_book(10, "!"), DosError::none);
  EXPECT_EQ(home.read("C/QTA/BOOK.DAT"), "01AB456789!");
}

}  // namespace
}  // namespace qta::test
