/*
 * Tests the helper routines of the purchase-order program and its backup settings dialogue without
 * going through the menu. The routines are called directly or inside run_body(), which plays the
 * queued script against a Runtime; a test that calls POOPTS must first set the mode, menu option
 * and message file.
 */
#include "apps/po/common_routines.h"

#include "apps/po/maintenance.h"
#include "tests/apps/po/purchasing_test.h"
#include "tests/suite/program_test.h"

namespace qta::test {
namespace {

using namespace po;
using CommonRoutines = ProgramTest;

TEST(TextRoutines, LookOnlyWhereTheyAreTold) {
  // Only the first two characters are looked at, so the A goes unnoticed; a count of 9 runs past
  // the end and covers just the three that exist.
  EXPECT_FALSE(HASBADCHAR("12A", "0123", 2));
  EXPECT_TRUE(HASBADCHAR("12A", "0123", 9));
  // The choice fills the first two of the four @ signs. 201 does not fit in two digits and gives
  // 00, as 0 does.
  for (const auto& [choice, expected] : {std::pair{7, "Y07@@"}, {0, "Y00@@"}, {201, "Y00@@"}}) {
    std::string definition = "Y@@@@";
    EXPECT_TRUE(MENUSTART(definition, choice));
    EXPECT_EQ(definition, expected);
  }
  std::string closed = "Y01";
  // With no @ left there is no place for the choice, and the routine reports that by returning
  // false.
  EXPECT_FALSE(MENUSTART(closed, 1));
}

TEST_F(CommonRoutines, RekeyingMovesOneLineUnderBothKeys) {
  change_orders(home, [](const OrderFiles& files) {
    const RecordPosition first = ADDLINE(files.lines, {'I', Text<6>("9")});
    const RecordPosition second = ADDLINE(files.lines, {'I', Text<6>("9")});
    EXPECT_EQ(REKEYLINE(files.lines, second, "9     I", 'R'), Rekeyed::done);
    EXPECT_EQ(HASKEYPREFIX(files.lines, "9     ", "ORI")->position, second);
    EXPECT_EQ(files.lines.find_key("R9     ", PoLineRecord::by_kind)->position, second);
    // Only the keys have moved; the kind stored in the record stays as it was.
    EXPECT_EQ(files.lines.fetch(second).kind, 'I');

    EXPECT_EQ(REKEYLINE(files.lines, second, "9     I", 'R'), Rekeyed::key_1_failed);
    // Takes away the second key by hand, so that rekeying the first line gets through key 1 and
    // fails at key 2.
    files.lines.rt_delkeyraw({PoLineRecord::by_kind, "I9     ", first});
    EXPECT_EQ(REKEYLINE(files.lines, first, "9     I", 'R'), Rekeyed::key_2_failed);
  });
}

TEST_F(CommonRoutines, InventoryOptionsCannotBeHeldWhileAnotherProgramMayWriteThem) {
  TestStation other(home);
  // Stays open until the test ends, so the attempt to deny writing meets an open writer.
  const auto writer = other.files().open("01INDATA\\INCOMP.D01", {Access::read_write});
  script().see("options of Inventory").type("{Enter}");
  run_body([](Runtime& rt) {
    rt.common.msg_file = "POERROR";
    FileHandle file;
    // Without the inventory interface the routine succeeds and opens nothing, whatever access is
    // asked for.
    EXPECT_TRUE(OPENINOPTIONS(rt, {}, InventoryAccess::deny_write, file));
    EXPECT_FALSE(file);
    EXPECT_TRUE(OPENINOPTIONS(rt, {.inventory_interface = 'Y'}, InventoryAccess::shared, file));
    EXPECT_TRUE(file);
    // The one call that fails; the message scripted above belongs to it.
    EXPECT_FALSE(OPENINOPTIONS(rt, {.inventory_interface = 'Y'}, InventoryAccess::deny_write, file));
  });
}

using SingleUser = ProgramTest;

TEST_F(SingleUser, BackupSettingsAreCheckedAndSavedAlone) {
  script().type("ON{Enter}{Enter*3}N{F10}{Enter}{Esc}{Esc}");
  // Up on the first setting goes round to the last, which is how the o lands in the sixth place of
  // RNNNNO.
  script().type("BN{Enter}x{Enter}").see("Enter R for").type("{Enter}r{Up}o{F10}{Enter}{F10}");
  run_body([](Runtime& rt) {
    rt.common.mode_letter = 'S';
    rt.common.menu_option = options_option;
    rt.common.msg_file = "POERROR";
    EXPECT_EQ(POOPTS(open_module(rt)), key::f10);
  });
  const auto saved = record_of<PoOptionsRecord>(home, po_options_file, "PO");
  EXPECT_EQ(saved.backup_settings, "RNNNNO");
  // The N typed in the options before was abandoned with Esc, so saving the backup settings must
  // not carry it along.
  EXPECT_EQ(saved.allow_changes, 'Y');
}

// Any key but a step to another field goes to the question, Ctrl-Enter as well.
TEST_F(SingleUser, CtrlEnterTakesTheBackupSettingsToTheQuestion) {
  script().type("BN{Enter}o{Ctrl-Enter}{Enter}{F10}");
  run_body([](Runtime& rt) {
    rt.common.mode_letter = 'S';
    rt.common.menu_option = options_option;
    rt.common.msg_file = "POERROR";
    EXPECT_EQ(POOPTS(open_module(rt)), key::f10);
  });
  // Only the first setting was typed, so only its letter is compared.
  EXPECT_EQ(record_of<PoOptionsRecord>(home, po_options_file, "PO").backup_settings.view().substr(0, 1), "O");
}

}  // namespace
}  // namespace qta::test
