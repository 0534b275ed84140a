/*
 * Runs kvxconf_main with typed keys and checks the file it writes for one terminal. The fixture
 * stores the printers the program offers. Keys and expected screen texts are queued in the script
 * before each run, so their order must follow the program's questions. The terminal's file is
 * ZRCONFIG with D and the terminal's name as its ending, and ZRCONFIG.DAT is the shared one.
 */
#include "addon/kvxconf/kvxconf.h"

#include "install/site.h"
#include "records/configuration.h"
#include "server/resident_server.h"
#include "tests/addon/installed_addon.h"

namespace qta::addon {
namespace {

// Terminal T2 has the printers "Laser" and "Laser wide"; T3 has none.
struct QueryConfiguration : AddonTest {
  QueryConfiguration() {
    PrinterSetup lasers = default_printer_setup("T2");
    lasers.printers[0].printer_name = "Laser";
    lasers.printers[1].printer_name = "Laser wide";
    lasers.printers[1].printer_port = "COM2";
    // Codes are given as three decimal digits a byte and come out in hexadecimal, filled with
    // zeros: 027 255 becomes 1BFF..., and 010 becomes 0A....
    lasers.printers[1].expand_code.set_text("027255");
    lasers.printers[1].setup_code.set_text("010");
    // The server lives just as long as this constructor, while the two keyed files are written.
    const ResidentServer server(station);
    Runtime rt(station);
    const install::Site site{rt};
    site.write_keyed_file<ConfigTypeRecord>(config_type_file_name, {{Text<2>("T2")}, {Text<2>("T3")}});
    site.write_keyed_file<PrinterSetup>(system_company_file_name, {lasers, {Text<2>("T3")}});
  }
};

TEST_F(QueryConfiguration, GivesATerminalItsOwnFileWithTheChosenPrintersCodes) {
  // The lines from "a0cdef" on carry text the program does not ask about. In the result "a0" has
  // become "a2" and "NN" has become "Y ", and the rest must come through unchanged.
  const std::string shared = "066\r\n99\r\n01\r\n\r\n\r\n\r\n\r\na0cdef\r\nnine\r\nten   10\r\nNNeleven\r\n";
  const std::string keyed = read("SYSCOMP.D@@") + read("SYSCOMP.K@@");
  write("ZRCONFIG.DAT", shared);
  script().see("a number     66").type("{Enter}5{Del}{Enter}3{Enter}?{Enter}").see("Laser wide");
  script().type("{Down}{Enter}").see("1BFF00000000000000").type("2{Enter}Y{Enter}{Del}{Enter}{Down}{Enter}");
  EXPECT_EQ(run(kvxconf_main, {"-ut2"}), 0);
  EXPECT_EQ(read("ZRCONFIG.DT2"), "005\r\n80\r\n02\r\n1BFF00000000000000\r\n132\r\n000000000000000000\r\n0A" +
                                      std::string(60, '0') +
                                      "\r\na2cdef\r\nnine\r\nten   10\r\nY eleven\r\nCOM2\r\n\r\n");
  // The choices go to the terminal's own file; the shared file and the printer records stay as
  // they were.
  EXPECT_EQ(read("ZRCONFIG.DAT"), shared);
  EXPECT_EQ(read("SYSCOMP.D@@") + read("SYSCOMP.K@@"), keyed);
}

TEST_F(QueryConfiguration, SavesOnlyOnRequestAndLeavesNoOldTail) {
  // The old file is 300 characters longer than the shared one, so a save that wrote over it
  // without shortening it would leave some x behind.
  const std::string old = read("ZRCONFIG.DAT") + std::string(300, 'x');
  write("ZRCONFIG.DT2", old);
  // Without an argument the terminal is typed in. Leaving by Esc after a change must not touch the
  // file.
  script().type("t2{Enter}{Enter}7{Enter}{Esc}{Esc}{Esc}");
  EXPECT_EQ(run(kvxconf_main), 0);
  EXPECT_EQ(read("ZRCONFIG.DT2"), old);

  script().type("{Enter}{Enter}1{Enter}{Enter*3}{Down}{Enter}");
  EXPECT_EQ(run(kvxconf_main, {"/UT2"}), 0);
  EXPECT_EQ(read("ZRCONFIG.DT2"), read("ZRCONFIG.DAT"));
}

TEST_F(QueryConfiguration, EndsWithOneAfterAnyFailure) {
  // T1 is in neither file that the fixture wrote.
  EXPECT_EQ(run(kvxconf_main, {"/UT1"}), 1);
  EXPECT_THAT(station.error_output(), HasSubstr("Please make a note of what you have asked\n"));
  EXPECT_THAT(station.error_output(), HasSubstr("assistance.\nCode 1: 601,  Code 2: -2\n"));

  // T3 is known but has no printer to choose.
  script().type("{Enter*3}");
  EXPECT_EQ(run(kvxconf_main, {"/UT3"}), 1);
  EXPECT_THAT(station.error_output(), HasSubstr("Code 1: -10,  Code 2: -10\n"));

  // The fault is armed from within the script, once the program has reached this point. The second
  // write then fails, and no half-written file may remain.
  script().then([&] { station.faults().fail_write(2); }).type("{Down}{Enter}").see("DOS error: 39").type(" ");
  EXPECT_EQ(run(kvxconf_main, {"/UT2"}), 1);
  EXPECT_FALSE(exists("ZRCONFIG.DT2"));

  home.remove("C/QTA/SYSCOMP.K@@");
  script().type("{Enter*3}").see("SYSCOMP.K@@").see("DOS error: 2").type(" ");
  EXPECT_EQ(run(kvxconf_main, {"/UT2"}), 1);

  // The key file is still missing from the step before, yet the message names zrconfig.dat and
  // comes before a key is typed, so that file is needed first.
  home.remove("C/QTA/ZRCONFIG.DAT");
  script().see("zrconfig.dat").type(" ");
  EXPECT_EQ(run(kvxconf_main, {"/UT2"}), 1);
}

}  // namespace
}  // namespace qta::addon
