/*
 * Tests what the start-up check and the launcher do before, around and after the program they
 * start. Some tests call both in this process on a TestStation; others run the built programs
 * through a shell and read what they wrote from said.txt. Both ways work on the fixture's home, so
 * a file put there affects either. The probe, linked under a program's name, tells whether it
 * found a server and which tail it was given.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "served_station.h"
#include "server/launcher.h"
#include "server/start_up_check.h"
#include "tests/harness/locations.h"

namespace qta::test {
namespace {

const std::string abnormal_end = "\n\r\nAbnormal program termination\n";

class StartUp : public testing::Test {
 protected:
  void add_probe_as(const std::string& name) {
    std::filesystem::create_symlink(build_path("tests/server/server_probe"), home.path("C/QTA/" + name));
  }

  int launch(const Arguments& arguments) {
    return station.run([&] { return run_launcher(station, arguments); });
  }

  // Runs a built program in C:\QTA; what it writes lands in said.txt.
  int run_program(const std::string& name, const std::string& arguments = "") {
    // The shell starts in C/QTA, so ../../said.txt lies at the root of the home, where home.read
    // finds it. QTA_STATION is dropped so that a setting of whoever runs the tests does not reach
    // the program, and the empty standard input keeps it from waiting for keys.
    const std::string command = "cd '" + home.path("C/QTA") + "' && env -u QTA_STATION '" +
                                program_path(name) + "' " + arguments + " >../../said.txt 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not an exit code; the macro takes the code out of it.
    return WEXITSTATUS(status);
  }

  Home home;
  TestStation station{home};
};

TEST_F(StartUp, AnUnfitMachineIsTurnedAwayByBothPrograms) {
  struct Case {
    int major;
    int minor;
    bool sharing;
    std::string complaint;
    std::optional<std::string> hazard;
  };
  const std::string hazard = "The drive caches reads.";
  // The cases also fix the order of the checks. The first has a hazard and the second lacks
  // sharing, yet both complain of the version; the third has a hazard but complains of sharing. A
  // hazard is reported only when the other two pass, as in the last.
  const Case cases[] = {{3, 0, true, "Quernvale Tallyvane Accounting Requires DOS 3.1 Or Higher.", hazard},
                        {2, 11, false, "Quernvale Tallyvane Accounting Requires DOS 3.1 Or Higher."},
                        {3, 10, false, "Quernvale Tallyvane Accounting Requires SHARE to be loaded.", hazard},
                        {3, 10, true, hazard, hazard}};
  for (const Case& unfit : cases) {
    // A station for each case keeps the output of one out of the comparison for the next.
    TestStation machine(home);
    machine.machine = {unfit.major, unfit.minor};
    machine.sharing_supported = unfit.sharing;
    machine.mount_hazard = unfit.hazard;
    EXPECT_EQ(run_start_up_check(machine, {}), CK_PLATFORM);
    EXPECT_EQ(machine.output(), "\n" + unfit.complaint + "\n");
    EXPECT_EQ(run_launcher(machine, {}), 3);
    EXPECT_EQ(machine.error_output(), unfit.complaint + abnormal_end);
  }
}

TEST_F(StartUp, TheCheckWantsAReadablePrinterFile) {
  const std::string not_found = "Quernvale Tallyvane Accounting configuration file not found.\n\r";
  EXPECT_EQ(run_program("PRECHECK.EXE"), 4);
  EXPECT_EQ(home.read("said.txt"), not_found);
  // Five bytes are enough: the file has to be readable, not well formed. The code for success is
  // 2, not 0.
  home.write("C/QTA/PRINTER.D@@", "short");
  EXPECT_EQ(run_program("PRECHECK.EXE"), 2);
  EXPECT_EQ(home.read("said.txt"), "File sharing works.\n\r");

  // An opening that denies all sharing makes the existing file unreadable, and the check answers
  // in the same words as for a missing one.
  const auto held = station.files().open("PRINTER.D@@", {Access::read, Sharing::deny_all});
  EXPECT_EQ(run_start_up_check(station, {}), CK_NOCONFIG);
  EXPECT_EQ(station.output(), not_found);
}

// Both programs name the directory that they cannot write, rather than failing at their first write.
TEST_F(StartUp, AProgramDirectoryThatCannotBeWrittenIsNamed) {
  if (geteuid() != 0) GTEST_SKIP() << "it takes root to mount a directory read-only";
  add_probe_as("R7.RTM");
  const std::string directory = home.path("C/QTA");
  // Binding the directory onto itself gives it a mount of its own, which can be made read-only
  // without touching the rest of the file system. Permission bits would not do, as root may write
  // regardless of them.
  const std::string bind = "mount --bind '" + directory + "' '" + directory +
                           "' && mount -o remount,bind,ro '" + directory + "' '" + directory + "'";
  ASSERT_EQ(std::system(bind.c_str()), 0);
  const std::string complaint = "\nQuernvale Tallyvane Accounting cannot write its files in C:\\QTA (" +
                                std::filesystem::canonical(directory).string() +
                                "): the file system there is mounted read-only.\n"
                                "Every station needs write permission to all of drive C.\n";
  EXPECT_EQ(run_program("PRECHECK.EXE"), CK_PLATFORM);
  EXPECT_EQ(home.read("said.txt"), complaint);
  EXPECT_EQ(run_program("TSL.EXE"), abnormal_end_code);
  // The launcher gives the same text without its first and last newline, which substr cuts off;
  // abnormal_end brings its own newline.
  EXPECT_EQ(home.read("said.txt"), complaint.substr(1, complaint.size() - 2) + abnormal_end);
  // Failed EXPECTs above do not leave the test, so the mount is still undone after them.
  EXPECT_EQ(std::system(("umount '" + directory + "'").c_str()), 0);
}

TEST_F(StartUp, ADamagedOrForeignJournalIsNamedByBothPrograms) {
  home.write("C/QTA/PRINTER.D@@", "short");
  add_probe_as("R7.RTM");
  // A header that differs only in its last character counts as a later version, and one of another
  // form as damage.
  for (const auto& [content, named] :
       {std::pair{"QTAJRNL9", "later version"}, std::pair{"garbage!", "is damaged"}}) {
    home.write("C/QTA/QTA.JNL", std::string(content) + std::string(600, 'x'));
    EXPECT_EQ(run_program("PRECHECK.EXE"), 4);
    EXPECT_THAT(home.read("said.txt"), testing::HasSubstr("C:\\QTA\\QTA.JNL"));
    EXPECT_THAT(home.read("said.txt"), testing::HasSubstr(named));
    EXPECT_NE(run_program("TSL.EXE"), 0);
    EXPECT_THAT(home.read("said.txt"), testing::HasSubstr(named));
    // The probe would have written this word if it had been started with a server.
    EXPECT_THAT(home.read("said.txt"), testing::Not(testing::HasSubstr("served")));
    // A journal that cannot be understood must stay byte for byte as it was, after both programs
    // have met it.
    EXPECT_EQ(home.read("C/QTA/QTA.JNL"), std::string(content) + std::string(600, 'x'));
  }
}

TEST_F(StartUp, TheServerLivesExactlyAsLongAsItsProgram) {
  // No R7.RTM exists yet, so the launch fails, and the gate must be null afterwards just as after
  // a successful run.
  EXPECT_EQ(launch({}), 3);
  EXPECT_EQ(station.error_output(), "Error exec'ing R7.RTM." + abnormal_end);
  EXPECT_EQ(station.vectors.gate, nullptr);

  add_probe_as("R7.RTM");
  add_probe_as("OTHER.RTM");
  station.environment.set("COMSPEC", "C:\\QTA\\OTHER.RTM");
  // Without arguments R7.RTM runs. Otherwise the first argument names the program and the others
  // form the tail, each after a blank: A and B give " A B". The word command, with or without .Com
  // and in either case, stands for the program in COMSPEC.
  for (const Arguments& arguments :
       {Arguments{}, {"OTHER.RTM", "A", "B"}, {"command"}, {"Command.Com", "/C"}}) {
    // The probe returns 7, but the launcher answers 0: the program's own code is not passed on.
    EXPECT_EQ(launch(arguments), 0);
    EXPECT_EQ(station.vectors.gate, nullptr);
    EXPECT_EQ(station.vectors.company_data, nullptr);
  }
  EXPECT_EQ(station.output(), "served []served [ A B]served []served [ /C]");
}

TEST_F(StartUp, AFatalErrorEndsTheStationWithItsNumberAndCode1) {
  add_probe_as("R7.RTM");
  EXPECT_EQ(run_program("TSL.EXE"), 0);
  EXPECT_EQ(home.read("said.txt"), "served []");
  // The probe gets the tail " fatal", blank included, and ends in kffatal before it writes its own
  // line, so said.txt holds only the error.
  EXPECT_EQ(run_program("TSL.EXE", "R7.RTM fatal"), 1);
  EXPECT_EQ(home.read("said.txt"), "\nKeyed-file fatal error #231");
}

}  // namespace
}  // namespace qta::test
