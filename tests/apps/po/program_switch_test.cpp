#include "records/configuration.h"
#include "tests/apps/po/purchasing_test.h"

namespace qta::test {
namespace {

using ProgramSwitch = PurchasingTest;

TEST_F(ProgramSwitch, WithoutMenusOneListLeadsToEveryProgram) {
  change_options([](PoOptionsRecord& options) { options.use_menus = 'N'; });
  start("C").type("{F10}").see("Purchase Order Program Selections").not_see("KVX");
  script().type("O").see("Program Options").see("Maintain Purchase Order Options").type("{F10}");
  for (const auto& [letter, program] : {std::pair{"U", "POWORK1"}, {"E", "POWORK2"}, {"T", "POSHOW"}}) {
    script().type(letter).see("Program " + std::string(program) + ".RTM not found.").type("{Enter}");
    script().type("{Shift-F10}").see("QTA Main Menu").type("OMO{F10}");
  }
  sign_off(script().type("{Esc}"));
  run();
}

TEST(Opening, WhatIsMissingOrUnavailableIsNamed) {
  const auto flag = [](Module module, char state) {
    return [=](const Home& home) {
      change_record<CompanyRecord>(home, company_file_name, "01",
                                   [=](CompanyRecord& company) { company.flag(module) = state; });
    };
  };
  const auto without = [](const std::string& file) { return [=](const Home& home) { home.remove(file); }; };
  const std::pair<std::function<void(const Home&)>, std::string> cases[] = {
      {flag(Module::ap, 'N'), "vendors from Accounts Payable"},
      {flag(Module::in, 'N'), "Inventory is not installed"},
      {flag(Module::gl, 'X'), "General Ledger files of this company"},
      {without(po_directory + "POLINE.K01"), "Purchase Order Line Items File For 01 not found."},
      {without("C/QTA/01INDATA/IN01COST.D01"), "Inventory Costing Data File For Company 01 not found."},
      {[](const Home& home) {
         with_files(home, [](Runtime& rt) {
           const auto printers = open_table<ModulePrinterRecord>(rt, module_printer_file_name);
           printers.remove(*printers.find("T1PO"));
         });
       },
       "Printer Assignments Record For Terminal T1 not found."},
  };
  for (const auto& [damage, message] : cases) {
    SCOPED_TRACE(message);
    const InstalledHome home;
    damage(home);
    TestStation station(home);
    finish(start_item(station.script(), "C").see(message).type("{Enter}"));
    run_suite(station);
  }
}

TEST_F(ProgramSwitch, OptionsThatAnotherStationHasOpenAreReported) {
  with_files(home, [&](Runtime& rt) {
    open_table<PoOptionsRecord>(rt, po_options_file, open_mode::shared_read);
    finish(start("O").see("Purchase Order options are in use").type("{Enter}"));
    run();
  });
}

}  // namespace
}  // namespace qta::test
