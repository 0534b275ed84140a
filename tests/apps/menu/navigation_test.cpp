/*
 * Checks the table that turns a menu position into a program name, then drives the menu itself
 * with scripted keystrokes. The table tests call menu::items_of and menu::program_of directly. The
 * dialogue tests queue steps on a script, and nothing is played until run_menu(); it returns the
 * commands to be run next, separated by semicolons, or an empty string after signing off. What one
 * run passes to the next is read back through hand_over().
 */
#include "apps/common/semaphores.h"
#include "apps/menu/module_items.h"
#include "tests/apps/menu/menu_test.h"

namespace qta::test {
namespace {

TEST(ModuleItems, EachNamesItsProgram) {
  // One character for each item, in menu order: a digit is the program's half, '.' the whole program.
  const struct {
    Module module;
    std::string keep, work, show;
  } cases[] = {
      {Module::gl, "...", ".......", "......."},     {Module::ap, "...", "111122222222", "........."},
      {Module::ar, "111112", ".......", "......."},  {Module::si, "..", "2212", "...."},
      {Module::in, "121222", "....", "..........."}, {Module::pr, "...", "11112222222", "11112222"},
      {Module::fa, "..", "....", "11112"},           {Module::jc, "........", "11112222", "1111112222"},
      {Module::po, "..", "1112", "........"},
  };
  const menu::Extras extras{.split_inventory_maintenance = true};
  for (const auto& each : cases) {
    // Groups count up with the kinds: 1 for KEEP, 2 for WORK, 3 for SHOW. The increment sits
    // inside the ASSERT_EQ below, which evaluates it once in each pass.
    int group = 0;
    for (auto [kind, halves] : {std::pair{"KEEP", each.keep}, {"WORK", each.work}, {"SHOW", each.show}}) {
      // A wrong item count ends the test here, because the positions after it would be compared
      // with the wrong characters.
      ASSERT_EQ(menu::items_of(each.module, ++group, extras).size(), halves.size())
          << code_of(each.module) << kind;
      for (int option = 1; char half : halves) {
        // The fifth WORK character of Module::ap is '2', so position {2, 5} expects APWORK2.RTM; a
        // '.' adds no digit, as in GLKEEP.RTM.
        const std::string program =
            code_of(each.module) + kind + (half == '.' ? "" : std::string(1, half)) + ".RTM";
        EXPECT_EQ(menu::program_of(each.module, {group, option++}, extras), program);
      }
    }
  }
  EXPECT_EQ(menu::program_of(Module::jc, {4, 7}, extras), "JCLIST.RTM");
  EXPECT_EQ(menu::program_of(Module::ut, {4, 4}, extras), "UTSTEP1.RTM");
  EXPECT_EQ(menu::program_of(Module::ut, {4, 5}, extras), "UTSTEP2.RTM");
  // Without the split one program serves the position for which the table above expects
  // INKEEP1.RTM.
  EXPECT_EQ(menu::program_of(Module::in, {1, 1}, {}), "INKEEP.RTM");
}

TEST(ModuleItems, PointOfSaleMovesTheItemsAndTheirPrograms) {
  const menu::Extras extras{.point_of_sale = true, .split_inventory_maintenance = true};
  // The table above gives position {1, 6} to ARKEEP2.RTM; with point of sale ARKEEP1.RTM has it
  // and ARKEEP2.RTM moves on to 7.
  EXPECT_EQ(menu::program_of(Module::ar, {1, 6}, extras), "ARKEEP1.RTM");
  EXPECT_EQ(menu::program_of(Module::ar, {1, 7}, extras), "ARKEEP2.RTM");
  // at(4) counts from zero, so this is the text of option 5, whose program is checked next.
  // Without point of sale that option belongs to INKEEP2.RTM.
  EXPECT_EQ(menu::items_of(Module::in, 1, extras).at(4), " T - Change Costing Type ");
  EXPECT_EQ(menu::program_of(Module::in, {1, 5}, extras), "INKEEP1.RTM");
}

TEST_F(MenuTest, HandsOverToAProgramAndComesBackToItsItem) {
  provide("GLWORK.RTM");
  script().see("Q U E R N V A L E").see("06/15/94").type("070194{Enter}").type("01{Enter}");
  script().see("Larkfield Garden Benches").type("GP").see("General Ledger Processing Menu").type("X");
  EXPECT_EQ(run_menu(), "GLWORK.RTM;MENU.RTM");
  const HandOverBlock block = hand_over();
  // The date typed as 070194 arrives as 07/01/94, followed by company 01, module GL, group 02 and
  // option 03.
  EXPECT_EQ(bytes_of(block).substr(0, 58), "107/01/9401GL0203Y           General Ledger            T1M");
  EXPECT_EQ(block.data_path.trimmed(), "C:\\QTA\\01GLDATA\\");

  script().see("General Ledger Processing Menu").see("07/01/94").type("{Down}{Enter}");
  EXPECT_EQ(run_menu(), "GLWORK.RTM;MENU.RTM");
  // Both options run GLWORK.RTM, so it is the option handed over that shows the cursor came back
  // on 03 and moved down to 04.
  EXPECT_EQ(hand_over().menu_option.str(), "04");

  script().type("{Esc}").not_see("Processing Menu").type("RT");
  // GLSHOW.RTM was not provided, so choosing it must give a message and leave the menu running.
  script().see("Program GLSHOW.RTM not found.  Returning to Main Menu.").type("{Enter}");
  sign_off(script());
  EXPECT_EQ(run_menu(), "");
  EXPECT_TRUE(hand_over().sem_module.empty());
}

TEST_F(MenuTest, OffersWhatIsInstalledBesideTheSuite) {
  AddOnRecord clock{Text<2>("TC"), Text<35>("Time Clock"), {}, Text<60>("CLOCK.EXE /M"), {},
                    'D',           Text<9>("NNNNNY")};
  home.write("C/QTA/ADDONS.DAT", bytes_of(clock));
  for (const char* program : {"KVX.EXE", "CLOCK.EXE", "IMPORT.RTM"}) provide(program);

  script().type("01{Enter}Q");
  EXPECT_EQ(run_menu(" 01/02/94"), "KVX.EXE -uT1;MENU.RTM");
  // The date passed to the run before is still on the main menu, though this run gets no argument
  // and asks for no sign-on.
  script().see("QTA Main Menu").see("01/02/94").type("M").see("T - Time Clock").type("T");
  EXPECT_EQ(run_menu(), "CLOCK.EXE /M;MENU.RTM");
  script().see("Additional Modules Menu").type("{Esc}PP").see("3 - Import From Additional Modules").type("3");
  EXPECT_EQ(run_menu(), "IMPORT.RTM;MENU.RTM");
  EXPECT_EQ(hand_over().addon_flag, '1');
}

TEST_F(MenuTest, AsksForThePasswordThreeTimesAndKeepsTheAccessClass) {
  provide("GLWORK.RTM");
  change_record<ModuleOptionsRecord>(home, "01GLDATA\\GLCOMP.D01", "GL", [](ModuleOptionsRecord& options) {
    options.controller_password = "BOSS";
    options.operator_password = "CLERK";
  });
  // The three wrong entries are "wrong", an empty one and "x"; the other Enters close the messages
  // between them.
  sign_on(script()).type("Gwrong").not_see("wrong").type("{Enter}").see("not correct").type("{Enter}");
  script().type("{Enter}{Enter}x{Enter}").see("wrong three times").type("{Enter}");
  // Esc at the password prompt opens nothing, and "boss" in small letters matches the stored BOSS.
  script().type("G{Esc}").not_see("Program Selections").type("Gboss{Enter}PQ");
  EXPECT_EQ(run_menu(), "GLWORK.RTM;MENU.RTM");
  EXPECT_EQ(hand_over().access_class, 'C');
}

TEST_F(MenuTest, SignOnRefusesBadIdsAndLooksThemUp) {
  station.environment.set("QTXID", "ZZ");
  script().type("{Enter}").see("Configuration Type 'ZZ' not found.").type("{Enter}");
  script()
      .type("?!{Enter}")
      .see("two characters")
      .type("{Enter}{F2}")
      .see("T1 - STANDARD TERMINAL")
      .type("{Enter}");
  script().type("at{Enter}").see("reserved").type("{Enter}").type("{Enter}").see("02 - Larkfield Holdings");
  sign_off(script().type("{Down}{Enter}").see("Larkfield Holdings"));
  EXPECT_EQ(run_menu(), "");
}

TEST_F(MenuTest, ASemaphoreHeldElsewhereRefusesTheModuleAndLeavesNothingHeld) {
  // The last case refuses Inventory because of a semaphore of Accounts Payable, and the message
  // names the module whose files are in use.
  const struct {
    const char* hot_key;
    const char* semaphore;
    const char* message;
  } cases[] = {{"G", "GLCONS.SEM", "is consolidating companies"},
               {"G", "01GLDATA\\GLUTMU.S01", "needs the General Ledger files"},
               {"I", "01APDATA\\APUTMU.S01", "needs the Accounts Payable files"}};
  with_files(home, [&](Runtime& other) {
    SemaphoreSlot held;
    sign_on(script());
    for (const auto& each : cases) {
      // These steps run later, inside run_menu(). They may refer to each because it is bound to an
      // element of cases, which lives until the test ends.
      script().then([&] { EXPECT_EQ(SEMEXCLUSIVE(other, each.semaphore, held), Semaphore::taken); });
      script().type(each.hot_key).see(each.message).type("{Enter}").not_see("Selections");
      // Here taken means that the other station obtained the semaphore, so success for each name
      // shows that the refused menu kept none of them.
      script().then([&] {
        for (const char* name :
             {"GLCONS.SEM", "01GLDATA\\GLQVMU.SEM", "01INDATA\\INUTMU.S01", "01ARDATA\\ARUTMU.S01"})
          EXPECT_EQ(SEMEXCLUSIVE(other, name, held), Semaphore::taken) << name;
        SEMRELEASE(other, held);
      });
    }
    sign_off(script());
    run_menu();
  });
}

TEST_F(MenuTest, FilesThatCannotBeReadGiveAMessageAndTheMenuGoesOn) {
  // Keeps just the first length bytes of a file, as if the rest had been lost.
  const auto cut = [&](const std::string& name, std::size_t length) {
    home.write("C/QTA/" + name, home.read("C/QTA/" + name).substr(0, length));
  };
  const std::string companies = home.read("C/QTA/COMP.D@@");
  // Only the index goes; the data file stays, and the options must still be reported as not found.
  home.remove("C/QTA/01GLDATA/GLCOMP.K01");
  cut("01ARDATA/ARCOMP.D01", 300);
  const std::string payables = home.read("C/QTA/01APDATA/APCOMP.K01");
  // Spoils the first 16 bytes and keeps the length, so the damage has to be noticed from the
  // content.
  home.write("C/QTA/01APDATA/APCOMP.K01", std::string(16, 'X') + payables.substr(16));

  sign_on(script()).type("G").see("Module Options File For General Ledger not found.").type("{Enter}");
  script().type("A").see("Options File For Accounts Payable is damaged.").type("{Enter}");
  script().type("R").see("Module Options File For Accounts Receivable is damaged.").type("{Enter}");
  // The company file is cut only now, because signing on needs it whole; choosing a module reads
  // it again.
  script().then([&] { cut("COMP.D@@", 760); }).type("I").see("QTA Company File is damaged.  Restore it");
  script().then([&] { home.remove("C/QTA/COMP.D@@"); }).type("{Enter}").see("QTA Company File not found.");
  script().then([&] { home.write("C/QTA/COMP.D@@", companies); }).type("{Enter}I");
  sign_off(script().see("Inventory Program Selections").type("{Esc}"));
  run_menu();
}

TEST_F(MenuTest, WarnsOfAFullDisk) {
  // 58 units of 512 bytes make the 29696 bytes that the message must show.
  station.faults().report_space({58, 512});
  sign_on(script()).type("G").see("There are only 29696  bytes left on drive C.").type("{Enter}");
  sign_off(script().not_see("Program Selections"));
  run_menu();
}

}  // namespace
}  // namespace qta::test
