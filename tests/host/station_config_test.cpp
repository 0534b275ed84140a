#include "platform/host/station_config.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/endings.h"
#include "platform/host/posix.h"
#include "tests/harness/test_station.h"

namespace qta::test {
namespace {

TEST(StationConfig, TakesCommentsAnyCaseAndPathsRelativeToTheFile) {
  const Home home;
  home.write("station.conf",
             "# books\n\nDiskette a 1.44=disk #1\r\ndrive N = /a b#c\ndates = dmy\nmonitor = mono\n"
             "Shared Drive = CHECKED");
  const host::StationConfig config = host::read_station_config(home.path("station.conf"));
  ASSERT_EQ(config.drives.size(), 2U);
  EXPECT_EQ(config.drives[0].kind, DriveKind::diskette_1440);
  EXPECT_EQ(config.drives[0].path, home.path("disk"));
  EXPECT_EQ(config.drives[1].path, "/a b#c");
  EXPECT_EQ(config.date_order, DateOrder::day_month_year);
  EXPECT_TRUE(config.monochrome);
  EXPECT_TRUE(config.shared_drive_checked);
  EXPECT_FALSE(host::read_station_config(Home().path("station.conf")).shared_drive_checked);
}

TEST(StationConfig, ABadLineIsReportedWithItsNumber) {
  for (const char* line : {"drive E", "= x", "drive E =", "drive = x", "drive EE = x", "drive c = x",
                           "diskette A 2.88 = x", "diskette A = x", "port LPT5 = x", "port 1 = x",
                           "port LPT1 = x", "port COM1 = |", "dates = YDM", "monitor = green", "colour = on",
                           "shared drive = yes", "shared = checked", "shared drives = checked"}) {
    const Home home;
    home.configure(line);
    try {
      const TestStation station(home);
      ADD_FAILURE() << line;
    } catch (const StationExit& refusal) {
      EXPECT_THAT(refusal.message, testing::HasSubstr("station.conf, line 4: ")) << line;
    }
  }
}

TEST(Ports, JobsReachAFileOrACommandAndFailuresAreReported) {
  const Home home;
  home.configure("port LPT2 = |read a; echo $a >>piped.txt\nport LPT3 = |exit 1\nport LPT4 = none/x");
  TestStation station(home);
  const auto port = [&](int number) -> Port& { return *station.ports().find(PortKind::parallel, number); };
  EXPECT_TRUE(port(1).ready());
  EXPECT_FALSE(home.exists("lpt1.txt"));
  for (const int number : {1, 1, 2, 2}) {
    EXPECT_EQ(port(number).write("job\n"), 4U);
    EXPECT_TRUE(port(number).end_job());
  }
  EXPECT_EQ(home.read("lpt1.txt"), "job\njob\n");
  EXPECT_EQ(home.read("piped.txt"), "job\njob\n");

  while (port(3).write(std::string(1000, 'x')) > 0) continue;
  EXPECT_FALSE(port(3).end_job());
  EXPECT_FALSE(port(4).ready());
  EXPECT_EQ(port(4).write("x"), 0U);
  EXPECT_EQ(station.ports().find(PortKind::serial, 1), nullptr);
}

TEST(Ports, ASerialDeviceGetsItsSettingsAndTheBytesUnchanged) {
  const host::Descriptor far_end(::posix_openpt(O_RDWR | O_NOCTTY));
  ASSERT_EQ(::unlockpt(far_end.number()), 0);
  const Home home;
  home.configure(std::string("port COM2 = ") + ::ptsname(far_end.number()));
  TestStation station(home);
  Port& port = *station.ports().find(PortKind::serial, 2);
  port.configure({.baud_rate = 1200, .stop_bits = 2});
  ASSERT_EQ(port.write("\n"), 1U);

  char received = 0;
  termios line{};
  ASSERT_EQ(::read(far_end.number(), &received, 1), 1);
  ASSERT_EQ(::tcgetattr(far_end.number(), &line), 0);
  EXPECT_EQ(received, '\n');
  EXPECT_EQ(::cfgetospeed(&line), speed_t{B1200});
  EXPECT_NE(line.c_cflag & CSTOPB, 0U);
  EXPECT_TRUE(port.end_job());
}

}  // namespace
}  // namespace qta::test
