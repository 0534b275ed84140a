#include <gmock/gmock.h>

#include "apps/utility/config/printer_draft.h"
#include "records/colour_set.h"
#include "records/configuration.h"
#include "tests/suite/suite_test.h"

namespace qta::test {
namespace {

using config::PrinterField;

TEST(PrinterDraft, ChecksEachField) {
  using Change = void (*)(config::PrinterDraft&);
  const struct {
    Change change;
    PrinterField field;
    std::optional<int> message;
  } cases[] = {
      {[](auto& draft) { draft.entry.printer_name = ""; }, PrinterField::name, 6},
      {[](auto& draft) { draft.entry.printer_port = "COM2"; }, PrinterField::port, 43},
      {[](auto& draft) { draft.entry.printer_port = "PRN1"; }, PrinterField::port, {}},
      {[](auto& draft) { draft.entry.printer_port = "LPT5"; }, PrinterField::port, 39},
      {[](auto& draft) { draft.expand_text = "027256"; }, PrinterField::expand, 8},
      {[](auto& draft) { draft.tof_text = "1A8"; }, PrinterField::top_of_form, 8},
      {[](auto& draft) { draft.entry.baud_rate = 110; }, PrinterField::baud_rate, {}},
      {[](auto& draft) { draft.entry.baud_rate = 111; }, PrinterField::baud_rate, 35},
      {[](auto&) {}, PrinterField::parity, 36},
      {[](auto& draft) { draft.entry.printer_port = "LPT1"; }, PrinterField::parity, {}},
  };
  for (const auto& [change, field, message] : cases) {
    config::PrinterDraft draft(default_printer_setup("T1").printers[0]);
    draft.entry.printer_port = "COM1";
    change(draft);
    EXPECT_EQ(draft.check(field, {1, 0, 0, 0, 1, 0, 0, 0}), message) << static_cast<int>(field);
  }
}

class ConfigTest : public SuiteTest {
 protected:
  void run_config() { run("CONFIG.RTM"); }
  Script& choose_type(const std::string& type) { return script().type("C" + type + "{Enter}"); }
  PrinterSetup printers(const std::string& type) {
    return record_of<PrinterSetup>(home, system_company_file_name, type);
  }
  std::size_t module_printer_count() {
    return records_of<ModulePrinterRecord>(home, module_printer_file_name).size();
  }
  bool has_colours(const std::string& type, const ColourTable& table) {
    return contains(home.read("C/QTA/COLOR.RTM"), bytes_of(ColourSetRecord::of(type, table)));
  }
};

TEST_F(ConfigTest, AddsCopiesAndDeletesTypes) {
  choose_type("m1")
      .see("Configuration Type not found")
      .type("{Enter}D{F10}")
      .see("cannot be blank")
      .type("{Enter}");
  script().type("stores{Enter}X{F10}").see("Valid Monitor Types").type("{Enter}M{F10}{Enter}");
  script().type("M2{Enter}{Enter}EQQ{Enter}").see("not found").type("{Enter}M1{Enter}yard{F10}{Enter}{F10}");
  run_config();
  EXPECT_EQ(bytes_of(record_of<ConfigTypeRecord>(home, config_type_file_name, "M2")).substr(0, 33),
            "M2" + padded("YARD", 30) + "M");
  EXPECT_EQ(printers("M2").printers[0].printer_name.trimmed(), "Standard Parallel");
  EXPECT_EQ(module_printer_count(), 24);
  EXPECT_TRUE(has_colours("M2", built_in_monochrome));

  choose_type("M2")
      .type("{Esc}M3{Enter}{Enter}D")
      .see("(M/C)........: M")
      .type("{F8}M2{Enter}{F8}")
      .see("Delete Configuration Type M2")
      .type("Y{Enter}{F10}");
  run_config();
  EXPECT_EQ(records_of<PrinterSetup>(home, system_company_file_name).size(), 2);
  EXPECT_EQ(module_printer_count(), 16);
  EXPECT_FALSE(has_colours("M2", built_in_monochrome));
}

TEST_F(ConfigTest, CleansUpADefaultSetUpThatFailsHalfWay) {
  choose_type("M1")
      .type("{Enter}Dstores{F10}")
      .then([&] { station.faults().fail_write(20); })
      .type("{Enter}");
  script().see("Error creating printer record for M1").type("{Enter}").see("Type Options").type("{Esc}{F10}");
  run_config();
  EXPECT_EQ(records_of<PrinterSetup>(home, system_company_file_name).size(), 1);
  EXPECT_EQ(module_printer_count(), 8);
}

TEST_F(ConfigTest, SetsUpAndDeletesPrinters) {
  choose_type("T1")
      .type("P{Enter}{F5}")
      .see("the only defined")
      .type("{Enter}{Esc}3{Enter}")
      .see("four places");
  script().type("{Enter}2{Enter}{Enter}").see("PCL laser, A4").type("{Down*2}{Enter}{Enter}{Enter}");
  script().see("LPT1 - Parallel Port 1").type("{Enter}{Enter*2}{F9}12{F10}").see("012").type("{Enter}");
  script().type("{Enter}N{Enter}Undone{F8}").not_see("Undone").type("{Enter}{F5}Y{Enter}{F10}{Esc}{F10}");
  run_config();
  const PrinterSetup setup = printers("T1");
  EXPECT_EQ(setup.printer_count(), 1);
  EXPECT_EQ(setup.printers[0].printer_name.trimmed(), "PCL laser, A4");
  EXPECT_EQ(setup.printers[0].compress_code.sequence(), "\x1B&k2S");
  EXPECT_EQ(setup.printers[0].top_of_form.sequence(), "\f");
}

TEST_F(ConfigTest, APrinterSetUpHerePrintsALedgerReportWithItsCodes) {
  choose_type("T1").type("P2{Enter}Office{Enter}LPT1{Enter*2}{F9}11{Enter*2}60{Enter}");
  script().type("{F9}027069{Enter}{F9}027067{Enter}{F9}027064{F10}{Enter}{F10}{Esc}{F10}");
  run_config();

  sign_on(script()).type("GPE{Enter}").see("OR PRINTER").type("2{Enter}{Enter*3}");
  script().type("1A{Enter*2}Test{Enter}61000{Enter}20{Enter*2}");
  script().type("{Enter*3}10100{Enter}-20{Enter*2}{F10}{Enter}{F10}");
  sign_off(script().see("Processing Menu").type("{Shift-F10}"));
  run();
  EXPECT_THAT(printed(),
              testing::StartsWith("\033@\033E06/15/94"));  // the set-up code, then the normal width
  EXPECT_THAT(printed(), testing::EndsWith("Control Report ***\r\n\v"));
}

TEST_F(ConfigTest, KeptColoursShowInTheMainMenu) {
  const auto menu_corner = [&] {
    TextAttribute attribute = 0;
    sign_off(sign_on(script()).then([&] { attribute = station.console().image()[4][0].attribute; }));
    run();
    return attribute;
  };
  EXPECT_EQ(menu_corner(), 0x1E);
  choose_type("T1").type("TM").see("Sample Menu").type("{F5}{Esc}").see("Save Color Changes").type("{Enter}");
  script()
      .type("M{F5}{Esc}N{Enter}")
      .type("D")
      .see("Sample Data Entry")
      .type("{F7}{Esc}{Esc}{F10}{Esc}{F10}");
  run_config();
  EXPECT_EQ(menu_corner(), 0x2E);
}

TEST_F(ConfigTest, ColoursGoIntoTheFileOnlyWhenTheSetUpIsDone) {
  const auto colour_file = [&] { return home.read("C/QTA/COLOR.RTM"); };
  std::string sets = colour_file();
  const std::string colours(bytes_of(ColourSetRecord::of("T1", built_in_colours)));
  ASSERT_TRUE(contains(sets, colours));
  home.write("C/QTA/COLOR.RTM", sets.replace(sets.find(colours), colours.size(),
                                             bytes_of(ColourSetRecord::of("T1", built_in_monochrome))));
  std::string kept;
  choose_type("T1").type("T").see("Select Item to Configure").then([&] { kept = colour_file(); });
  script().type("{F5}").see("Select Item to Configure").then([&] { EXPECT_EQ(colour_file(), kept); });
  script().type("M").see("Sample Menu").type("{F5}{Esc}").see("Save Color Changes").type("{Enter}");
  script().see("Select Item to Configure").then([&] { EXPECT_EQ(colour_file(), kept); });
  script().type("{F10}").see("Select Program Option").then([&] { EXPECT_NE(colour_file(), kept); });
  script().type("{Esc}{F10}");
  run_config();
  EXPECT_FALSE(has_colours("T1", built_in_colours));
  EXPECT_FALSE(has_colours("T1", built_in_monochrome));
}

TEST_F(ConfigTest, PasswordsAreMaskedStoredAndAskedFor) {
  script().type("PN{Enter}secret{Enter}tape").not_see("SECRET").see("******").type("{F10}{Enter}{F10}");
  run_config();
  EXPECT_EQ(home.read("C/QTA/SYSCOMP.D@@").substr(347, 16), "SECRET  TAPE    ");

  script()
      .see("ENTER CONFIGURATION PASSWORD")
      .type("tape{Enter}{Enter}{Enter}{Enter}x{Enter}")
      .see("denied")
      .type("{Enter}");
  run_config();
  script().type("secret{Enter}P").not_see("SECRET").see("******").type("{Esc}{F10}");
  run_config();
}

TEST_F(ConfigTest, UtilitiesRefuseToStartWhileAnotherStationIsInTheSuite) {
  TestStation other(home);
  sign_on(other.script()).then([&] {
    for (const auto& [program, name] :
         {std::pair{"CONFIG.RTM", "Config"}, {"MENDER.RTM", "Special Fix"}, {"TRANSFER.RTM", "Transfer"}}) {
      script().see("an utility is being run").see(name).type("{Enter}");
      run(program);
    }
  });
  sign_off(other.script());
  run_suite(other);
}

}  // namespace
}  // namespace qta::test
