/*
 * Starts real child programs through the station and checks what comes back: their exit value,
 * what they print, and what they leave behind in the station. The fixture installs two probes, one
 * that is loaded into the test's own process and one that runs as a process, and writes shell
 * scripts under DOS names where a test needs other behaviour. Each probe acts on the tail that it
 * is given, so the tail chooses the case.
 */
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <sys/stat.h>

#include "platform/endings.h"
#include "station_test.h"

namespace qta::test {
namespace {

struct Exec : StationTest {
  Exec() {
    home.add_program("../tests/host/loadable_probe", "PROBE.RTM");
    home.add_program("../tests/host/executable_probe", "PROBE.EXE");
  }
  void add_script(const std::string& path, const std::string& commands) {
    home.write(path, "#!/bin/sh\n" + commands + '\n');
    ::chmod(home.path(path).c_str(), 0755);
  }

  Programs& programs = station.programs();
};

TEST_F(Exec, ALoadableProgramIsUnloadedHoweverItEnds) {
  // A copy of its own, because the fault at the end leaves it loaded.
  home.write("C/QTA/PROBE.RTM", home.read("C/QTA/PROBE.RTM"));
  // The child sees WHO through this environment only: it prints the "!", and the station's own
  // environment still has no WHO afterwards.
  const Environment own({"WHO=!"});
  EXPECT_EQ(*programs.exec("probe.rtm", " a", &own), 3);
  EXPECT_EQ(station.output(), "C:\\QTA\\PROBE.RTM a!");
  EXPECT_FALSE(station.environment.get("WHO"));
  EXPECT_EQ(*programs.exec("PROBE.RTM", " exit"), 7);
  // The stop passes through exec as an exception, so the 100 is never added and run gives 9
  // instead of 109.
  EXPECT_EQ(station.run([&] { return *programs.exec("PROBE.RTM", " stop") + 100; }), 9);
  EXPECT_EQ(station.error_output(), "The probe has stopped the station.");
  EXPECT_THROW(*programs.exec("PROBE.RTM", " hang-up"), HangUp);
  // The call returns the previous handler. The probe sets one on every start, so an empty result
  // shows that it went with the probe.
  EXPECT_FALSE(files.set_critical_error_handler(nullptr));
  // RTLD_NOLOAD loads nothing and gives a handle only for what is still loaded, so null proves the
  // unloading.
  EXPECT_EQ(::dlopen(home.path("C/QTA/PROBE.RTM").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
  EXPECT_THROW(*programs.exec("PROBE.RTM", " fault"), std::runtime_error);
}

TEST_F(Exec, ADamagedProgramIsRefused) {
  const std::string whole = home.read("C/QTA/PROBE.RTM");
  // The probe must be longer than 5000 bytes, or this start would be the whole, sound program. The
  // last content below has the right size, but only zeros after the start.
  const std::string start = whole.substr(0, 5000);
  for (const std::string& content : {std::string(), std::string(200, 'x'), whole.substr(0, 70), start,
                                     start + std::string(whole.size() - start.size(), '\0')}) {
    home.write("C/QTA/BAD.RTM", content);
    EXPECT_EQ(programs.exec("BAD.RTM", "").error(), DosError::bad_format) << content.size();
  }
  EXPECT_EQ(programs.exec("NONE.RTM", "").error(), DosError::file_not_found);
}

TEST_F(Exec, AChildJoinsTheStationInItsCurrentDirectory) {
  home.write("D/work/X", "");
  ASSERT_EQ(files.select_drive('d'), DosError::none);
  ASSERT_EQ(files.change_directory("WORK"), DosError::none);
  EXPECT_EQ(*programs.exec("C:PROBE.EXE", " where"), 0);
  EXPECT_EQ(home.read("D/work/WHERE"), "D:\\WORK");
  // The two are X and the child's WHERE.
  EXPECT_EQ(files.find("*.*")->size(), 2U);
}

TEST_F(Exec, NoShellSeesTheTailAndCtrlCEndsOnlyTheChild) {
  // The signal goes to the test process as well as to the script. That the test goes on shows that
  // the station outlives it.
  add_script("C/QTA/RUN.COM", "printf '[%s]' \"$@\" >OUT; kill -INT $PPID $$");
  // 256 lies beyond the exit statuses 0 to 255, so a child that a signal ended cannot be mistaken
  // for one that returned a number.
  EXPECT_EQ(*programs.exec("RUN.COM", " a;b  $HOME *"), 256);
  EXPECT_EQ(home.read("C/QTA/OUT"), "[a;b][$HOME][*]");
}

TEST_F(Exec, AnExecutableFindsItsStationOrSaysWhyNot) {
  // Without QTA_STATION the probe has only its current directory to go by. The tail picks that
  // directory: the program's own, the top of the home, or the root of the host.
  add_script("C/QTA/RUN.COM", "unset QTA_STATION; here=$PWD; cd $1; $here/PROBE.EXE 2>$here/ERRORS");
  EXPECT_EQ(*programs.exec("RUN.COM", " ."), 6);
  EXPECT_EQ(home.read("C/QTA/ERRORS"), "No file is named.\n");
  EXPECT_EQ(*programs.exec("RUN.COM", " ../.."), 4);
  EXPECT_THAT(home.read("C/QTA/ERRORS"), testing::HasSubstr("cannot be reached on any drive"));
  EXPECT_EQ(*programs.exec("RUN.COM", " /"), 4);
  EXPECT_THAT(home.read("C/QTA/ERRORS"), testing::HasSubstr("There is no station.conf"));
}

TEST_F(Exec, PathAndShellMayBeInDosFormOrTheHosts) {
  add_script("D/BIN/TOOL.EXE", "exit 5");
  add_script("outside/OTHER.EXE", "exit 8");
  station.environment.set("PATH", "C:\\NONE;Q:\\;d:\\bin\\");
  EXPECT_EQ(programs.search("TOOL.EXE"), "D:\\BIN\\TOOL.EXE");
  EXPECT_EQ(programs.search("PROBE.EXE"), "PROBE.EXE");
  EXPECT_EQ(programs.search("OTHER.EXE"), std::nullopt);

  // The host's form separates with colons. A directory that no drive reaches is missing from
  // path_directories, yet search still finds programs in it.
  station.environment.set("PATH", home.path("outside") + ':' + home.path("D/BIN"));
  EXPECT_THAT(programs.path_directories(), testing::ElementsAre("D:\\BIN"));
  EXPECT_EQ(*programs.exec(programs.search("OTHER.EXE").value(), ""), 8);
  EXPECT_EQ(programs.shell(), "/bin/sh");
  station.environment.set("COMSPEC", "D:\\BIN\\TOOL.EXE");
  EXPECT_EQ(*programs.exec(programs.shell(), ""), 5);
}

}  // namespace
}  // namespace qta::test
