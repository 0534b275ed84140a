/*
 * Checks how station.conf is read and how the printer and serial ports that it names behave. Most
 * tests write a configuration into a Home of their own, build a station on it, and look at the
 * files, commands or device at the other end. A port gathers a job through write and passes it on
 * at end_job, so what a file or command received can be checked only after that call.
 */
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
  // A # after a space begins a comment, so the first path is just "disk", while the # inside "b#c"
  // belongs to the path. The lines also try a carriage return, mixed case and a last line without
  // an end.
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
  // The temporary Home lives until the end of the full expression, so its file is still there
  // while it is read. Its unchanged configuration shows the default.
  EXPECT_FALSE(host::read_station_config(Home().path("station.conf")).shared_drive_checked);
}

TEST(StationConfig, ABadLineIsReportedWithItsNumber) {
  // Each line goes into a fresh home, so that one refusal cannot hide another. It must make the
  // station's constructor throw.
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
  // LPT1 is not named here and prints to lpt1.txt all the same. LPT4 names a file in a directory
  // that does not exist.
  home.configure("port LPT2 = |read a; echo $a >>piped.txt\nport LPT3 = |exit 1\nport LPT4 = none/x");
  TestStation station(home);
  const auto port = [&](int number) -> Port& { return *station.ports().find(PortKind::parallel, number); };
  EXPECT_TRUE(port(1).ready());
  // Asking whether a port is ready must not create its file.
  EXPECT_FALSE(home.exists("lpt1.txt"));
  // Two jobs for each port show that the second is added to the first. The command reads a single
  // line, so two lines in piped.txt mean that it ran once for each job.
  for (const int number : {1, 1, 2, 2}) {
    EXPECT_EQ(port(number).write("job\n"), 4U);
    EXPECT_TRUE(port(number).end_job());
  }
  EXPECT_EQ(home.read("lpt1.txt"), "job\njob\n");
  EXPECT_EQ(home.read("piped.txt"), "job\njob\n");

  // The write is accepted in full although the command fails. Only end_job can tell the caller.
  EXPECT_EQ(port(3).write("job\n"), 4U);
  EXPECT_FALSE(port(3).end_job());
  EXPECT_FALSE(port(4).ready());
  EXPECT_EQ(port(4).write("x"), 0U);
  EXPECT_EQ(station.ports().find(PortKind::serial, 1), nullptr);
}

// Both stations' report lines come in turns, and each report reaches the file and the command whole.
TEST(Ports, TwoStationsPrintingAtOnceEachGetTheirReportWhole) {
  const Home home;
  home.configure("port LPT2 = |cat >>piped.txt");
  TestStation first(home);
  TestStation second(home);
  for (const int number : {1, 2}) {
    Port& mine = *first.ports().find(PortKind::parallel, number);
    Port& theirs = *second.ports().find(PortKind::parallel, number);
    for (const char* line : {"1\n", "2\n", "3\n"}) {
      EXPECT_EQ(mine.write(std::string("mine ") + line), 7U);
      EXPECT_EQ(theirs.write(std::string("theirs ") + line), 9U);
    }
    // The second station ends its job first, so its report comes first, although the first station
    // wrote the first line.
    EXPECT_TRUE(theirs.end_job());
    EXPECT_TRUE(mine.end_job());
  }
  const std::string reports = "theirs 1\ntheirs 2\ntheirs 3\nmine 1\nmine 2\nmine 3\n";
  EXPECT_EQ(home.read("lpt1.txt"), reports);
  EXPECT_EQ(home.read("piped.txt"), reports);
}

TEST(Ports, ASerialDeviceGetsItsSettingsAndTheBytesUnchanged) {
  // A pseudo-terminal stands in for the serial device: the test holds the master side, and the
  // station opens the other by its name.
  const host::Descriptor far_end(::posix_openpt(O_RDWR | O_NOCTTY));
  ASSERT_EQ(::unlockpt(far_end.number()), 0);
  const Home home;
  home.configure(std::string("port COM2 = ") + ::ptsname(far_end.number()));
  TestStation station(home);
  Port& port = *station.ports().find(PortKind::serial, 2);
  port.configure({.baud_rate = 1200, .stop_bits = 2});
  // A newline is the telling byte, because a terminal that processes its output would send a
  // carriage return before it.
  ASSERT_EQ(port.write("\n"), 1U);

  char received = 0;
  termios line{};
  ASSERT_EQ(::read(far_end.number(), &received, 1), 1);
  ASSERT_EQ(::tcgetattr(far_end.number(), &line), 0);
  EXPECT_EQ(received, '\n');
  EXPECT_EQ(::cfgetospeed(&line), speed_t{B1200});
  EXPECT_NE(line.c_cflag & CSTOPB, 0U);

  // The first station's job is still open here, which is what keeps the device from the second.
  TestStation other(home);
  Port& other_port = *other.ports().find(PortKind::serial, 2);
  EXPECT_EQ(other_port.write("x"), 0U) << "the device is another station's until its job ends";
  EXPECT_TRUE(port.end_job());
  EXPECT_EQ(other_port.write("x"), 1U);
  EXPECT_TRUE(other_port.end_job());
}

}  // namespace
}  // namespace qta::test
