/*
 * Plays keystrokes against the options program and checks both what the screen shows and what the
 * files hold afterwards. Calls on script() queue steps, and nothing is pressed until run() plays
 * them, so a record read before run() is still the old one. Fixture changes to the files, made
 * directly in a test, take effect at once; whatever has to happen in mid-dialogue is queued with
 * then(). Most dialogues come back to the options menu and leave the suite from there.
 */
#include "tests/apps/ar/options_test.h"

#include <limits>

#include "apps/common/semaphores.h"
#include "records/configuration.h"

namespace qta::test {
namespace {

TEST_F(ArOptionsTest, SavesOptionsMessagesAndTermsAndShowsThemAgain) {
  // The sentence has 26 characters and the filler 45, so the message begins with 71 characters
  // before " promptly". The second visit looks for the two parts separately, because the word may
  // stand on another row.
  const std::string first_words = "Your account is past due. " + std::string(45, 'x');
  // The password is typed in small letters, shown as five asterisks and stored as "CLERK".
  open_options().type("ON{Enter}{Enter}clerk{Enter}").see(": *****").not_see("CLERK");
  script().type("{Down*4}7{Enter}{Down*13}2.5{Enter}{Down*6}045{Enter}Y{Enter}").not_see("Period 1:");
  script()
      .type("{F10}{Enter}")
      .see("Period 1 Dunning Message")
      .type(first_words + " promptly{Enter}dropped{Esc}{Esc}");
  // With 045 days to a period, the second one runs from 45 + 1 = 46 to 2 * 45 = 90 days, which is
  // the heading expected below.
  script()
      .see("Period 3 Dunning Message")
      .type("{End}{Down*4}Z{F10}")
      .see("Period 2 ( 46 - 90 days )")
      .type("{Enter}");
  script().see("Payment Terms").type("N{Enter}Net 45{Enter}{Down*2}45{Enter}{Up*7}Y{Enter}{F10}{Enter}");
  // Taken before run(), this is the record as it was before the dialogue. Only the fields set
  // below may differ afterwards, and comparing whole records by their bytes also catches a change
  // to a field that nobody typed in.
  ArOptionsRecord expected = stored();
  leave(script());
  run();

  expected.operator_password = "CLERK";
  expected.current_period = "07";
  expected.min_amount = 2.5;
  expected.age_period_length = "045";
  expected.extended_messages = expected.terms5_discount_next_month = expected.terms5_due_next_month = 'Y';
  expected.terms_description[0] = "Net 45";
  expected.due_days[0] = 45;
  EXPECT_EQ(bytes_of(stored()), bytes_of(expected));
  EXPECT_EQ(record_of<DunningRecord>(home, options_name, "D3").text.trimmed(), "");
  // The Z follows 149 blanks, so it is the 150th character of this record. The blanks in front of
  // it must survive being stored.
  EXPECT_EQ(record_of<DunningRecord>(home, options_name, "D6").text.trimmed(), blanks(149) + "Z");

  // A stored operator password would swallow the menu keys "RMO" that open_options() types, so it
  // is cleared before the second visit.
  change_options([](ArOptionsRecord& options) { options.operator_password = ""; });
  open_options()
      .type("O{Enter}")
      .see(first_words)
      .see("  promptly")
      .type("N{Enter}Our {F10}{Enter}")
      .see("Net 45");
  leave(script().type("{Enter}"));
  run();
  // Typing replaces characters here: the four of "Our " take the place of "Your", and the blank
  // that followed it stays, which gives two blanks before "account".
  EXPECT_EQ(slice(record_of<DunningRecord>(home, options_name, "D1").text, 0, 12), "Our  account");
}

TEST_F(ArOptionsTest, EachFieldCheckReturnsToItsFieldAndNothingIsSavedBeforeTheEnd) {
  struct Check {
    const char* keys;
    const char* message;
    const char* correction;
  };
  // After the message is closed, the correction is typed without moving to a field first. It
  // therefore reaches the right place only if the check has put the cursor back there. Empty keys
  // mean that the correction before has already caused the next message, as "000" does for the
  // period length.
  const auto expect_all = [&](std::initializer_list<Check> checks) {
    for (const Check& check : checks)
      script().type(check.keys).see(check.message).type("{Enter}{F9}").type(check.correction);
  };
  const std::string before = home.read("C/QTA/01ARDATA/ARCOMP.D01");
  open_options().type("ON{Enter}");
  expect_all({{"{Down*6}14{Enter}", "from 1 to 13", "13{Enter}"},
              {"{Down*8}999999{Enter}{Enter}", "must be greater", "{Up}5{Enter}6{Enter}"},
              {"{Down}4{Enter}", "0, 1, 2 or 3", "3{Enter}"},
              {"X{Enter}", "A for an amount", "A{Enter}"},
              {"-1{Enter}", "negative", "1{Enter}"},
              {"{Down}X{Enter}", "average daily", "A{Enter}"},
              {"{Down*3}-2{F10}", "negative", "2{Enter}"},
              {"30 {Enter}", "three digits", "000{Enter}"},
              {"", "three digits", "010{F10}{Enter}N{Enter}"},
              {"{Down*2}31{F10}", "for Terms Code 1", "Net 30{Down*2}0{Up*6}"},
              {"31{Enter}", "from 1 to 30", "0{Enter}"},
              {"Y{Enter}{Down}N{Enter}", "the due date must", "Y{F10}"},
              {"", "discount date cannot be forced", "5{Down*2}0{F10}"},
              {"", "need a due date", "0{Enter}N{F10}"},
              {"", "due date cannot be forced", "9{F10}"}});
  // The form still shows period 13 after Accept is declined, but F8 gives it up. Opening it again
  // must show 6, the stored period.
  script().see("Accept").type("{Esc}").see("Current G/L Period......: 13").type("{Enter}{F8}");
  leave(script().type("O").see("Current G/L Period......:  6").type("{Esc}"));
  run();
  EXPECT_EQ(home.read("C/QTA/01ARDATA/ARCOMP.D01"), before);
}

TEST_F(ArOptionsTest, ARecordWithOddBytesOpensAndCanBeCorrected) {
  change_options([](ArOptionsRecord& options) {
    // Each of these values is one that the form does not accept or offer, except the 'k', which
    // lies in an unused part of the record and has to come through the save unchanged.
    options.allow_changes = '\0';
    options.current_period = "-\xFF";
    options.print_titles = '?';
    options.min_amount = std::numeric_limits<float>::quiet_NaN();
    options.charge_rates[1] = 1e30F;
    options.discount_percent[0] = -999.0F;
    options.due_days[2] = -3;
    options.unused_249[30] = 'k';
  });
  // The '?' is shown as Y and later saved as 'Y'. The unreadable period stops F10 until 2 is
  // typed, which is stored as "02".
  open_options().type("O").see("Print Titles............: Y").type("N{Enter}{F10}").see("from 1 to 13");
  leave(script().type("{Enter}2{F10}{Enter}N{Enter}{F10}{Enter}"));
  run();
  const ArOptionsRecord options = stored();
  EXPECT_EQ(
      options.allow_changes + options.current_period.str() + options.print_titles + options.unused_249[30],
      "N02Yk");
  // A NaN left in min_amount would make the whole sum NaN, which equals nothing, so this also
  // proves that the amount was replaced.
  EXPECT_EQ(options.min_amount + options.charge_rates[1] + options.discount_percent[0] + options.due_days[2],
            0);
}

TEST_F(ArOptionsTest, AnOperatorNeedsTheControllerPassword) {
  change_options([](ArOptionsRecord& options) {
    options.controller_password = "BOSS";
    options.operator_password = "CLERK";
  });
  sign_on(script()).type("Rclerk{Enter}MO").see("ENTER PASSWORD:");
  // The operator's own password and an abandoned prompt count as two wrong answers. The "x" below
  // is the third, which ends the questions and returns to the menu.
  for (const char* wrong : {"clerk{Enter}", "{Esc}{Enter}"})
    script().type(wrong).see("not the controller").type("{Enter}");
  script()
      .type("x{Enter}")
      .see("wrong three times")
      .type("{Enter}")
      .see("Maintenance Menu")
      .type("Oboss{Enter}O");
  leave(script().see("Controller Password.....: ****").not_see("BOSS").type("{F8}"));
  run();
}

TEST_F(ArOptionsTest, SavesPrinterAssignmentsOnlyWhenAccepted) {
  // Gives the terminal a second printer by copying the first, so that 2 is a valid choice while 3
  // is within 1 to 4 but not set up.
  change_record<PrinterSetup>(home, system_company_file_name, "T1", [](PrinterSetup& setup) {
    setup.printers[1] = setup.printers[0];
    setup.printers[1].printer_name = "Front Office";
  });
  change_record<ModulePrinterRecord>(home, module_printer_file_name, "T1AR", [](ModulePrinterRecord& record) {
    record.report_printers = "111111114321";
  });
  // The first 2 is given up with Escape when it should be accepted, so the form has to be opened a
  // second time to save anything.
  open_options().type("PN{Enter}{Enter}2{F10}{Esc}PN{Enter}");
  script()
      .type("5{Enter}")
      .see("between 1 and 4")
      .type("{Enter}3{F10}")
      .see("Printer number 3 has not been setup.");
  leave(script().type("{Enter}{F2}{Esc}2{Up}{F2}").see("2 - Front Office").type("{Down}{Enter}{F10}{Enter}"));
  run();
  // Of the twelve digits, the first and the eighth have gone from 1 to 2; the others are as they
  // were.
  EXPECT_EQ(record_of<ModulePrinterRecord>(home, module_printer_file_name, "T1AR").report_printers.trimmed(),
            "211111124321");
}

TEST_F(ArOptionsTest, PrinterAssignmentsThatAnotherStationHoldsAreNotOffered) {
  with_files(home, [&](Runtime& other) {
    const auto printers = open_table<ModulePrinterRecord>(other, module_printer_file_name);
    // The lock lasts as long as this variable, so run() has to be called inside the same block.
    const RecordLock lock = rt_lockrec(printers, printers.find("T1AR").value().position);
    leave(open_options().type("P").see("Terminal T1 in use").not_see("Control Reports").type("{Enter}"));
    run();
  });
}

TEST_F(ArOptionsTest, AFailedWriteIsReported) {
  change_options([](ArOptionsRecord& options) { options.extended_messages = 'Y'; });
  // Arms the fault when the dialogue reaches this step, so that writes made earlier do not count.
  // The number is captured by value because the step runs after this function has returned.
  const auto fail_write = [&](int nth) -> Script& {
    return script().then([&, nth] { station.faults().fail_write(nth); });
  };
  open_options().type("P");
  fail_write(1).type("{Enter}").see("while writing printer record.").type("{Enter}O{Enter}text{F10}{Enter}");
  script()
      .then([&] { station.faults().fill_disk_at_write(1); })
      .type("{Enter}")
      .see("while writing options record.");
  // Nothing of the save was made: the messages are still to be written.
  script().type("{Enter}O{Enter}").see("Period 1 Dunning Message").type("{F10}{Enter}");
  leave(fail_write(1).type("{Enter}").see("while writing options record.").type("{Enter}"));
  run();
}

TEST_F(ArOptionsTest, ATerminalWithoutPrinterAssignmentsIsToldOnce) {
  // The record is removed once the menu is up, so that signing on still finds it and the options
  // program is the first to miss it.
  sign_on(script()).type("RM").see("Maintenance Menu").then([&] {
    with_files(home, [](Runtime& rt) {
      const auto printers = open_table<ModulePrinterRecord>(rt, module_printer_file_name);
      printers.remove(printers.find("T1AR").value());
    });
  });
  script().type("O").see("Accounts Receivable Printer Assignments Record").type("{Enter}");
  sign_off(script().see("Maintenance Menu").type("{Shift-F10}"));
  run();
}

TEST_F(ArOptionsTest, ASecondStationIsKeptOut) {
  TestStation other(home);
  sign_off(sign_on(other.script()).type("R").see("in use").type("{Enter}"));
  // The other station plays its whole script while this one stands at the options menu and has the
  // module in use.
  leave(open_options().then([&] { run_suite(other); }));
  run();

  // Nor do the options open while a program of the module reads them.
  with_files(home, [&](Runtime& reader) {
    // Reading in shared mode is enough to keep the options from opening.
    open_table<ArOptionsRecord>(reader, options_name, open_mode::shared_read);
    choose_options(script())
        .see("files are in use by another program")
        .type("{Enter}")
        .see("Maintenance Menu");
    sign_off(script().type("{Shift-F10}"));
    run();
  });
}

TEST_F(ArOptionsTest, WithoutMenusItEndsAtTheListOfPrograms) {
  // The N turns the menus off. From then on, leaving the options leads to the list of programs, so
  // the dialogue ends there and cannot use leave().
  open_options().type("ON{Enter}{Down*2}N{F10}{Enter}{Enter}{F10}").see("B - Customer Statements");
  script().type("O").see("Program Options").type("{F10}").see("B - Customer Statements");
  sign_off(script().type("{Esc}"));
  run();
}

TEST_F(ArOptionsTest, PostingToTheLedgerWaitsForWhoeverHasItAlone) {
  change_options([](ArOptionsRecord& options) { options.post_to_gl = 'N'; });
  with_files(home, [&](Runtime& other) {
    // Declared outside the step that fills it, so that the slot is still there while the rest of
    // the dialogue runs.
    SemaphoreSlot slot;
    // The ledger is taken after the options have opened and before posting is switched on. The
    // change is saved all the same, but the dialogue then ends the session and does not return to
    // the options menu.
    open_options().then([&] {
      create_semaphore_file(other, "01GLDATA\\GLUTMU.S01");
      EXPECT_EQ(SEMEXCLUSIVE(other, "01GLDATA\\GLUTMU.S01", slot), Semaphore::taken);
    });
    sign_off(script()
                 .type("ON{Enter}{Down*7}Y{F10}{Enter}{Enter}{F10}")
                 .see("now posts to the General")
                 .type("{Enter}"));
    run();
  });
  EXPECT_EQ(stored().post_to_gl, 'Y');
}

}  // namespace
}  // namespace qta::test
