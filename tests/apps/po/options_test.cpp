#include "apps/common/semaphores.h"
#include "records/configuration.h"
#include "tests/apps/po/purchasing_test.h"

namespace qta::test {
namespace {

class Options : public PurchasingTest {
 protected:
  // To the first field of the module options.
  Script& start_editing() {
    return start("O").type("O").see("PURCHASE ORDER MODULE OPTIONS").type("N{Enter}");
  }
  // From any field of the module options, through both screens, to the options menu.
  Script& accept_both() {
    return script().type("{F10}{Enter}").see("DEFAULT VALUES").type("{Enter}").see("Program Options");
  }
  void leave_and_run() {
    finish(script().see("Program Options").type("{F10}"));
    run();
  }
  std::string report_printers() const {
    return record_of<ModulePrinterRecord>(home, module_printer_file_name, "T1PO")
        .report_printers.str()
        .substr(0, 8);
  }
  std::string inventory_semaphore() const { return installation_semaphore("01INDATA\\", Module::in, "01"); }
};

TEST_F(Options, BothScreensAreSavedTogetherAndPasswordsShowAsStars) {
  change_options([](PoOptionsRecord& options) { options.unused = "kept"; });
  start_editing().type("secret{Enter}").see("******").not_see("secret").not_see("SECRET");
  script().type("{Enter*2}N{Enter*11}{F9}654321{F10}{Enter}").see("DEFAULT VALUES");
  script().type("N{Enter}Y{Esc}Duty{F10}{Enter}");
  leave_and_run();
  const PoOptionsRecord saved = options();
  EXPECT_EQ(saved.controller_password, "SECRET");
  EXPECT_EQ(saved.allow_changes, 'N');
  EXPECT_EQ(saved.current_po_number, 654321);
  EXPECT_EQ(saved.cert_compliance_default, 'Y');
  EXPECT_EQ(saved.misc_cost_descs[3], "Duty");
  EXPECT_EQ(saved.unused, "kept");
}

TEST_F(Options, NothingIsSavedUntilTheDefaultsAreAccepted) {
  const PoOptionsRecord before = options();
  start_editing().type("{Enter*3}N{F10}{Enter}").see("DEFAULT VALUES").type("{Esc}");
  script().see("Allow Changes/Deletions.......: N").type("{Esc}");
  leave_and_run();
  EXPECT_EQ(bytes_of(options()), bytes_of(before));
}

// Enter, Tab and Down step on; Ctrl-Enter, which ends the form too, returns to the field that it left.
TEST_F(Options, CtrlEnterStaysInTheField) {
  start_editing().type("{Enter*3}{Ctrl-Enter}N");
  accept_both();
  leave_and_run();
  EXPECT_EQ(options().allow_changes, 'N');
}

TEST_F(Options, LargeNumbersStayExact) {
  change_options([](PoOptionsRecord& options) {
    options.current_po_number = 16'777'217;
    options.ending_po_number = 2'147'483'647;
  });
  start_editing().see("16777217").see("2147483647").type("{Esc}{F9}123456789");
  accept_both();
  leave_and_run();
  EXPECT_EQ(options().current_po_number, 16'777'217);
  EXPECT_EQ(options().ending_po_number, 2'147'483'647);
  EXPECT_EQ(options().po_reset_number, 123'456'789);
}

TEST_F(Options, TheNumbersArePassedOverWithoutAutomaticNumbering) {
  start_editing().type("{Enter*13}N{Enter}A{Up}Y{Enter}{F9}7");
  accept_both();
  leave_and_run();
  EXPECT_EQ(options().controller_password, "A");
  EXPECT_EQ(options().current_po_number, 7);
}

TEST_F(Options, AnOrderWithoutTheCompanyNameIsConfirmedOnce) {
  start_editing().type("{Enter*7}N{Enter}").see("both of these options").type("{Enter}");
  script()
      .type("{Enter}")
      .see("both of these options")
      .type("Y{Enter}{Up*2}")
      .not_see("both of these options");
  accept_both();
  leave_and_run();
  EXPECT_EQ(options().print_company_name, 'N');
}

TEST_F(Options, NewItemsNeedTheInventoryInterface) {
  change_options([](PoOptionsRecord& options) { options.add_new_items = 'Y'; });
  start_editing().type("{Enter*8}N{Enter}").see("Add New Items To Inventory....: N");
  script().type("Y{F10}").see("only while Interface With Inventory").type("{Enter}N");
  accept_both();
  leave_and_run();
  EXPECT_EQ(options().inventory_interface, 'N');
  EXPECT_EQ(options().add_new_items, 'N');
}

TEST_F(Options, TheInterfaceNeedsInventory) {
  change_options([](PoOptionsRecord& options) { options.inventory_interface = 'N'; });
  set_flag(Module::in, 'N');
  start_editing().type("{Enter*8}Y{F10}").see("Inventory is not installed").type("{Enter}N");
  accept_both();
  leave_and_run();
}

TEST_F(Options, TheInterfaceStaysWhileAnOrderIsUnfinished) {
  change_options([](PoOptionsRecord& options) { options.add_new_items = 'Y'; });
  change_orders(home, [](const po::OrderFiles& files) { add_order(files, "2001", 'N'); });
  start_editing().type("{Enter*8}N{Enter}").see("cannot be changed").type("{Enter}Y");
  accept_both();
  leave_and_run();
  EXPECT_EQ(options().add_new_items, 'Y');
}

TEST_F(Options, SwitchingTheInterfaceOnLeavesTheModuleWhileInventoryIsHeld) {
  change_options([](PoOptionsRecord& options) { options.inventory_interface = 'N'; });
  TestStation other(home);
  const auto held = other.files().create(inventory_semaphore());
  start_editing().type("{Enter*8}Y");
  sign_off(accept_both().type("{F10}").see("Since you have chosen to interface").type("{Enter}"));
  run();
  EXPECT_EQ(options().inventory_interface, 'Y');
}

TEST_F(Options, SwitchingTheInterfaceOffLetsGoOfInventory) {
  change_options([](PoOptionsRecord& options) { options.use_menus = 'N'; });
  const auto inventory_is_free = [&] {
    TestStation other(home);
    return static_cast<bool>(other.files().open(inventory_semaphore(), {Access::read, Sharing::deny_all}));
  };
  start_editing().then([&] { EXPECT_FALSE(inventory_is_free()); }).type("{Enter*8}N");
  accept_both().type("{F10}").see("Program Selections").then([&] { EXPECT_TRUE(inventory_is_free()); });
  sign_off(script().type("{Esc}"));
  run();
}

TEST_F(Options, OnlyTheControllerPasswordOpensThem) {
  change_options([](PoOptionsRecord& options) {
    options.controller_password = "BOSS";
    options.operator_password = "CLERK";
  });
  sign_on(script()).type("Oclerk{Enter}MO").type("clerk{Enter}").see("not the controller's").type("{Enter}");
  script().type("{Esc}{Enter}{Enter}x{Enter}").see("wrong three times").type("{Enter}");
  script().see("Maintenance Menu").type("Oboss{Enter}");
  leave_and_run();
}

TEST_F(Options, PrintersAreCheckedAndCanBePickedFromAList) {
  change_record<PrinterSetup>(home, system_company_file_name, "T1", [](PrinterSetup& setup) {
    setup.printers = {setup.printers[0], setup.printers[0]};
    setup.printers[1].printer_name = "Office Laser";
  });
  start("O").not_see("Automatic File Backup").type("PN{Enter}").type("5{Enter}").see("is 1, 2, 3 or 4");
  script().type("{Enter}3{Enter}").see("Printer number 3 is not set up.").type("{Enter}");
  script().type("{F2}").see("2 - Office Laser").type("{Down}{Enter}").type("{Esc*2}2{F10}{Enter}");
  script().type("P").see("Control Reports...............: 2").type("N{Enter}1{F10}{Esc}");
  leave_and_run();
  EXPECT_EQ(report_printers(), "21111121");
}

TEST_F(Options, ATerminalWithoutPrintersCanLeaveTheAssignments) {
  change_record<PrinterSetup>(home, system_company_file_name, "T1",
                              [](PrinterSetup& setup) { setup.printers = {}; });
  start("O").type("PN{Enter}{Enter}").see("is not set up.").type("{Enter}{F2}{F10}{Esc}");
  leave_and_run();
}

TEST_F(Options, PrintersThatAnotherStationHoldsAreNotOffered) {
  with_files(home, [&](Runtime& rt) {
    const auto printers = open_table<ModulePrinterRecord>(rt, module_printer_file_name);
    const RecordLock lock = rt_lockrec(printers, printers.find("T1PO")->position);
    start("O").type("P").not_see("PRINTER ASSIGNMENTS");
    leave_and_run();
  });
}

}  // namespace
}  // namespace qta::test
