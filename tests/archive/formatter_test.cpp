/*
 * Formats images of diskettes with a Formatter and checks them byte by byte as well as with
 * fsck.fat and mtools. FlawedDiskette stands between the formatter and drive A: it reports chosen
 * tracks and writes as failed and passes the rest on. The faults are plain fields, set before
 * format() runs; the station's input answers the prompts and its output gathers the messages.
 */
#include "archive/formatter.h"

#include "office.h"
#include "platform/diskette/fat12.h"

namespace qta::archive {
namespace {

// A disk whose chosen tracks do not verify.
class FlawedDiskette : public Diskette {
 public:
  explicit FlawedDiskette(Diskette& drive) : drive_(drive) {}

  DosError begin_format(const DisketteGeometry& geometry) override {
    // verify_sectors() divides by this to get from a sector to its track, so it has to follow each
    // change of geometry, such as the low-density retry.
    per_track_ = geometry.sectors_per_track;
    return drive_.begin_format(geometry);
  }
  DosError format_track(int track) override {
    return track == unformattable_track ? DosError::write_fault : drive_.format_track(track);
  }
  DosError write_sectors(int first, std::string_view bytes) override {
    return failing_writes-- > 0 ? DosError::write_fault : drive_.write_sectors(first, bytes);
  }
  DosError verify_sectors(int first, int count) override {
    // With 18 sectors per track, sector 360 begins track 20. A geometry denser than
    // most_sectors_per_track fails on whatever track is verified.
    const bool bad = bad_tracks.contains(first / per_track_) || per_track_ > most_sectors_per_track;
    return bad ? DosError::data_error : drive_.verify_sectors(first, count);
  }
  DosError end_format() override { return drive_.end_format(); }

  std::set<int> bad_tracks;
  int unformattable_track = -1;
  int failing_writes = 0;
  int most_sectors_per_track = 18;

 private:
  Diskette& drive_;
  int per_track_ = 1;
};

class Formatting : public Office {
 protected:
  Formatting() { home.write("a.img", ""); }

  // The later members use the earlier ones, so their order matters. The constructor's body writes
  // a.img after them; an empty image stands for an unformatted disk.
  test::TestStation station{home};
  Operator person{station.streams()};
  FlawedDiskette disk{*station.files().drive('A')->diskette()};
  Formatter formatter{disk, *DisketteFormat::named("1.44"), person, station.clock()};
};

TEST_F(Formatting, MakesAllSevenFormatsAsOtherToolsExpectThem) {
  // Free space is what the boot sector, FATs and root directory leave: for /1.44, 2880 - 1 - 18 -
  // 14 = 2847 sectors of 512 bytes, or 1'457'664.
  const std::tuple<const char*, int, char> formats[] = {
      {"B: /160", 160'256, '\xFE'},   {"B: /180", 179'712, '\xFC'},   {"B: /320", 322'560, '\xFF'},
      {"B: /360", 362'496, '\xFD'},   {"B: /1.2", 1'213'952, '\xF9'}, {"A: /720", 730'112, '\xF9'},
      {"A: /1.44", 1'457'664, '\xF0'}};
  home.write("data", noise(100'000));
  for (const auto& [drive_and_size, free_bytes, media] : formats) {
    SCOPED_TRACE(drive_and_size);
    const char drive = drive_and_size[0];
    const std::string image = drive == 'A' ? "a.img" : "b.img";
    format(drive_and_size);
    expect_sound(image);
    EXPECT_EQ(home.read(image).substr(512, 3), (std::string{media, '\xFF', '\xFF'}));
    EXPECT_EQ(station.files().space(drive)->free_bytes(), free_bytes);
    ASSERT_EQ(shell("mcopy -i " + image + " data ::DATA").code, 0);
    EXPECT_TRUE(*read_file(station.files(), std::string{drive, ':'} + "DATA") == noise(100'000));
  }
  // The serial number comes from 15 June 1994, 12:00.
  EXPECT_EQ(home.read("a.img").substr(38, 24), "\x29\xCA\x13\x0F\x06NO NAME    FAT12   ");
}

TEST_F(Formatting, MarksABadTrackAndAsksWhetherToUseTheDisk) {
  disk.bad_tracks = {20};
  station.give_input("yes\ny\n");
  EXPECT_TRUE(formatter.format());
  EXPECT_THAT(station.output(), HasSubstr("\r 50% formatted..."));
  EXPECT_THAT(station.output(),
              HasSubstr("\r100% formatted   \n\nThere were 9216 bytes of bad sectors.\n\rDo you"));
  const std::string fat = home.read("a.img").substr(512, 9 * 512);
  // Cluster 2 begins at sector 33, so track 20, sectors 360 to 377, holds clusters 329 to 346.
  // Their neighbours 328 and 347 must stay free.
  for (int cluster = 328; cluster <= 347; ++cluster)
    EXPECT_EQ(fat12::entry(fat, cluster), cluster == 328 || cluster == 347 ? 0 : fat12::bad_cluster)
        << cluster;

  // The file fills all the space that is left, so its chain has to pass round track 20, which
  // keeps the bytes that formatting gave it.
  EXPECT_EQ(write_file(station.files(), "A:BIG", std::string(1'457'664 - 9216, 'x')), DosError::none);
  EXPECT_EQ(home.read("a.img").substr(20 * 9216, 9216), std::string(9216, '\xF6'));
  expect_sound("a.img");

  station.give_input("N\n");
  EXPECT_FALSE(formatter.format());
}

TEST_F(Formatting, SaysWhyItFails) {
  using Spoil = std::function<void(FlawedDiskette&)>;
  // The system area, sectors 0 to 32, lies on tracks 0 and 1, so a fault on track 9 is reported
  // without naming it. Of six bad tracks five are counted: 5 * 9216 = 46080. The last two cases
  // change a.img itself, which no copy undoes, so they stay at the end.
  const std::pair<Spoil, const char*> cases[] = {
      {[](auto& flawed) { flawed.bad_tracks = {1}; }, "\nUnable to format system area of disk\n"},
      {[](auto& flawed) { flawed.unformattable_track = 0; }, "\nFormat failure formatting system area\n"},
      {[](auto& flawed) { flawed.unformattable_track = 9; }, "\nFormat failure\n"},
      {[](auto& flawed) { flawed.bad_tracks = {5, 6, 7, 8, 9, 10}; },
       "aborted after 46080 bytes of bad sectors.\nThe disk is probably the wrong type disk.\n"},
      {[](auto& flawed) { flawed.failing_writes = 3; }, "\nFormat failure writing system data\n"},
      {[&](auto&) { shell("chmod a-w a.img"); }, "\nWrite-protect error formatting system area\n"},
      {[&](auto&) { home.remove("a.img"); }, "\nDrive not ready error formatting system area\n"},
  };
  for (const auto& [spoil, message] : cases) {
    FlawedDiskette flawed = disk;
    spoil(flawed);
    EXPECT_FALSE(Formatter(flawed, *DisketteFormat::named("1.44"), person, station.clock()).format());
    EXPECT_THAT(station.output(), testing::EndsWith(message));
  }
}

TEST_F(Formatting, FallsBackToLowDensityAndStaysThereExceptOnWriteProtection) {
  shell("chmod a-w a.img");
  EXPECT_FALSE(formatter.format_at_any_density());
  EXPECT_THAT(station.output(), Not(HasSubstr("Retrying")));
  shell("chmod u+w a.img");

  // Nothing verifies at 18 sectors per track now, but 9 will do. Two failed writes are survived;
  // three end the format in SaysWhyItFails.
  disk.most_sectors_per_track = 9;
  disk.failing_writes = 2;
  EXPECT_TRUE(formatter.format_at_any_density());
  EXPECT_THAT(station.output(), HasSubstr("system area of disk\n\nRetrying Disk Format At Low Density.\n"));
  disk.most_sectors_per_track = 18;
  EXPECT_TRUE(formatter.format());
  EXPECT_EQ(home.read("a.img").size(), 720U * 1024);
  expect_sound("a.img");
}

}  // namespace
}  // namespace qta::archive
