/*
 * Drives the adding of companies and the activation of modules from the menu, and checks what is
 * left in the company file and the data directories. Each test queues its keystrokes, plays them
 * with run_menu() or, for a further station on the same home, run_suite(), and then reads the
 * records back from disk. Much of it concerns work that breaks off: a cancel, a hang-up or a
 * station that dies must leave a state from which the next user can go on.
 */
#include "tests/apps/menu/menu_test.h"

namespace qta::test {
namespace {

// Passes the first sign-on prompt, enters the unknown id N1 and accepts the offer to add it. It
// leaves the script on the first field and returns it, so that a test can chain its own keys.
Script& begin_new_company(Script& script) {
  return script.type("{Enter}N1{Enter}")
      .see("DO YOU WANT TO ADD IT")
      .type("{Enter}")
      .see("GENERAL INFORMATION");
}

TEST_F(MenuTest, AddsACompanyWithItsChecks) {
  begin_new_company(script())
      .type("New Venture{Enter*4}7{Enter}")
      .see("must be 5 or 6")
      .type("{Enter}6{Enter}");
  script().type("Z{Enter}").see("no such drive").type("{Enter}D{F10}").see("non-removable").type("{Enter}");
  sign_off(script().type("{Enter}").see("New Venture"));
  run_menu();
  const CompanyRecord added = company("N1");
  // The 6 and the D are the values accepted after the refusals. The five blanks after them fit the
  // disk size, which a drive that is not removable does not have.
  EXPECT_EQ(bytes_of(added).substr(102, 27), "6D     NNNNNNNNNNNNNNNNNNNN");
  EXPECT_EQ(added.adding_mark, ' ');
}

TEST_F(MenuTest, OffersTheSizesOfADisketteDrive) {
  home.configure("diskette A 1.44 = a.img");
  // The fixture's own station existed before the drive was configured, so the test needs one made
  // afterwards.
  TestStation with_diskette(home);
  begin_new_company(with_diskette.script())
      .type("{Enter*6}")
      .see("720K")
      .not_see("1.2M")
      .type("{Down}{Enter}{F10}{Enter}");
  sign_off(with_diskette.script());
  run_suite(with_diskette);
  // The drive takes 720K and 1.44M disks; Down moves from the first size to the second.
  EXPECT_EQ(company("N1").backup_disk_size.str(), "1.44M");
}

TEST_F(MenuTest, LeavesNoTraceOfACompanyThatIsCancelledOrCutOff) {
  TestStation other(home);
  other.script().type("{Enter}N1{Enter}").see("Another user is currently adding").type("{Enter}{F10}");
  // The other station's whole session is played while this one stands in the middle of adding N1,
  // which is what makes its attempt collide.
  begin_new_company(script()).then([&] { run_suite(other); }).type("{F10}{Esc}");
  script().type("N2{Enter}{Enter}Half a na").hang_up();
  run_menu();
  with_files(home, [](Runtime& rt) {
    // Companies 01 and 02 were there from the start, so two records mean that neither N1 nor N2
    // was left behind.
    EXPECT_EQ(open_table<CompanyRecord>(rt, company_file_name).active_records(), 2);
  });
}

TEST_F(MenuTest, OffersTheIdOfACompanyWhoseStationDiedWhileAddingIt) {
  {
    TestStation dying(home);
    // From here on nothing it writes reaches the disk, so it cannot take its record out again.
    begin_new_company(dying.script()).then([&] { dying.faults().stop_at_write(1); }).type("Gone{Esc}");
    // After the stop the screens depend on which write failed, so the script may not insist on
    // them.
    dying.script().tolerate_any_course();
    run_suite(dying);
    // The mark shows that the unfinished record is still in the file. A live station with such a
    // record would have N1 refused to others, as in the test before; here its station is gone and
    // the id must be free.
    EXPECT_EQ(company("N1").adding_mark, 'A');
  }
  begin_new_company(script()).type("Anew{F10}{Enter}");
  sign_off(script().see("Anew"));
  run_menu();
  EXPECT_EQ(company("N1").adding_mark, ' ');
  EXPECT_EQ(company("N1").company_name.trimmed(), "Anew");
}

// Signs on to company 02, which lacks the module, and accepts the offer to activate it. The next
// step for the caller is the question for the data path.
Script& activate(Script& script, const std::string& hot_key) {
  return sign_on(script, "02").type(hot_key).see("not activated for company 02.").type("{Enter}");
}

TEST_F(MenuTest, OffersAgainAModuleWhoseInstallerHasGone) {
  // As a station leaves it that dies while it installs: no station holds the installation's semaphores.
  change_record<CompanyRecord>(home, company_file_name, "02", [](CompanyRecord& company) {
    company.flag(Module::ar) = module_state::being_installed;
  });
  // The offer must appear although the record says that an installation is under way; declining it
  // has to clear that state too.
  sign_on(script(), "02").type("R").see("not activated for company 02.").type("{Esc}{F10}");
  script().tolerate_any_course();
  run_menu();
  EXPECT_EQ(company("02").flag(Module::ar), module_state::not_installed);
}

TEST_F(MenuTest, ActivationGoesOnToTheModulesOptions) {
  provide("ARKEEP2.RTM");
  activate(script(), "R")
      .see("C:\\QTA\\02ARDATA\\")
      .type("{F9}no good{Enter}")
      .see("not a valid path")
      .type("{Enter}");
  script().type("{Enter}").see("Path C:\\QTA\\02ARDATA\\ Not Found").type("Y{Enter}");
  EXPECT_EQ(run_menu(), "ARKEEP2.RTM;MENU.RTM");
  // Skipping one byte of mode, eight of date and two of company leaves the module, group 01 and
  // option 06, the position of ARKEEP2.RTM.
  EXPECT_EQ(bytes_of(hand_over()).substr(11, 6), "AR0106");
  EXPECT_EQ(company("02").flag(Module::ar), 'C');
  EXPECT_EQ(home.read("C/QTA/02ARDATA/ARCOMP.K02").size(), home.read("C/QTA/ARCOMP.K@@").size());
}

TEST_F(MenuTest, ActivationIsTakenBackWithoutItsProgramOrAfterAHangUp) {
  const CompanyRecord before = company("02");
  activate(script(), "F").type("{Enter}Y{Enter}").see("Program FAKEEP.RTM not found.").type("{Enter}");
  script().type("O").see("needs Accounts Payable").type("{Enter}");
  script().type("P{Enter}{Enter}Y{Enter}").see("PRKEEP.RTM not found").hang_up();
  run_menu();
  // Taking the activation back restores the flags and the path, but the files already created stay
  // on disk.
  EXPECT_TRUE(home.exists("C/QTA/02FADATA/FACLS.D02"));
  EXPECT_EQ(company("02").module_flags.str(), before.module_flags.str());
  EXPECT_EQ(company("02").path(Module::pr), "");
}

TEST_F(MenuTest, ActivationCanKeepTheFilesThatAreThere) {
  change_record<CompanyRecord>(home, company_file_name, "01",
                               [](CompanyRecord& each) { each.flag(Module::gl) = 'D'; });
  // The comparison starts at byte 128, so the bytes before it may change while the options
  // themselves may not.
  const std::string options = home.read("C/QTA/01GLDATA/GLCOMP.D01").substr(128);
  sign_on(script()).type("G{Enter}{Enter}").see("files for Company 01 already exist.").type("{Enter}");
  sign_off(script().see("General Ledger Program Selections").type("{Esc}"));
  run_menu();
  EXPECT_TRUE(company("01").installed(Module::gl));
  EXPECT_EQ(home.read("C/QTA/01GLDATA/GLCOMP.D01").substr(128), options);
}

TEST_F(MenuTest, FirstUseSetsUpTheReceivablesFileOnce) {
  // A view of the options record that reaches only the seven flags; the 244 bytes before them are
  // there to place it.
  struct Options {
    Text<244> before;
    Text<7> flags;
  };
  const std::string name = "01ARDATA\\ARCOMP.D01";
  const auto set_flags = [&] {
    // Question marks stand out from the values the set-up writes, so a flag it leaves alone can be
    // told from one it sets.
    change_record<Options>(home, name, "AR", [](Options& each) { each.flags = "???????"; });
  };
  home.write("C/QTA/01ARDATA/ARCOMP.D01", home.read("C/QTA/01ARDATA/ARCOMP.D01").replace(99, 1, " "));
  set_flags();
  // Opening General Ledger is enough to set up the receivables file. The sixth flag must keep its
  // question mark.
  sign_on(script()).type("G{Esc}").then([&] {
    EXPECT_EQ(record_of<Options>(home, name, "AR").flags.str(), "NNNNN?Y");
    EXPECT_EQ(slice(record_of<Options>(home, name, "I4").before, 138, 17), " Invoice Number: ");
    // The marks are put back so that a second set-up, on entering Accounts Receivable, would show
    // in the last check.
    set_flags();
  });
  sign_off(script().type("R{Esc}"));
  run_menu();
  EXPECT_EQ(record_of<Options>(home, name, "AR").flags.str(), "???????");
}

}  // namespace
}  // namespace qta::test
