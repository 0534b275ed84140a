/*
 * Runs the list of add-on modules that can deliver data to the calling module, and checks which
 * program it names next and what it leaves in the hand-over block. Tests append records to the
 * add-on, company and parameter files, since a module needs one in each before its program can
 * start.
 */
#include "apps/import/selector.h"

#include "records/add_ons.h"
#include "tests/apps/import/import_test.h"

namespace qta::test {
namespace {

class SelectorTest : public ImportTest {
 protected:
  SelectorTest() { block.module_code = "GL"; }

  template <class Record>
  void append(const std::string& name, const Record& record) {
    // The files are plain records one after another, so the new one is joined to the old content
    // and the whole is written back. The file must already exist.
    home.write("C/QTA/" + name, home.read("C/QTA/" + name) + std::string(bytes_of(record)));
  }

  void add_module(const std::string& code, const std::string& name, const std::string& flags) {
    append(add_on_file_name,
           AddOnRecord{
               .addon_code = Text<2>(code), .addon_name = Text<35>(name), .target_flags = Text<9>(flags)});
  }

  std::string select() { return run_alone(imports::run_selector); }
};

TEST_F(SelectorTest, ListsByCodeAndHandsOverThePlaceInTheFile) {
  add_module("TC", "Time Clock", "NNNNNY");
  // Added last but chosen by Enter alone, which shows that the list is sorted by code. Time Clock
  // has no Y in the first place, the one that counts for GL, and stays out.
  add_module("AB", "Abacus", "Y");
  append(supplemental_company_file_name, SuppCompanyRecord{Text<2>("AB"), Text<2>("01")});
  append(import_parameter_file_name,
         ImportParamRecord{Text<2>("AB"), Text<2>("GL"), Text<12>("GLLOAD2.RTM"), '3'});
  script().not_see("Time Clock").type("{Esc}{Enter}");

  EXPECT_EQ(select(), "GLLOAD2.RTM");
  // The block ends with the module's place in the file, 3, as two bytes with the low one first,
  // then its code and the parameter's 3. The explicit length keeps the zero byte from ending the
  // text.
  EXPECT_EQ(bytes_of(block).substr(123), std::string_view("\3\0AB3", 5));
}

TEST_F(SelectorTest, StaysInTheListWhenAModuleCannotDeliver) {
  // Each module gets one step further: AA has no company record, BB no import record, and CC names
  // a program that is not there. The next letter works only if the list is still open after the
  // message.
  for (const char* code : {"AA", "BB", "CC"}) add_module(code, std::string("Module ") + code, "Y");
  for (const char* code : {"BB", "CC"})
    append(supplemental_company_file_name, SuppCompanyRecord{Text<2>(code), Text<2>("01")});
  append(import_parameter_file_name, ImportParamRecord{Text<2>("CC"), Text<2>("GL"), Text<12>("GONE.RTM")});
  script().type("A").see("Module AA is not installed for company 01.").type("{Enter}");
  script().type("B").see("The import record for Module BB cannot be found").type("{Enter}");
  script().type("C").see("The program named GONE.RTM must exist").type("{Enter}{Shift-F10}");

  EXPECT_EQ(select(), "MENU.RTM");
  EXPECT_EQ(block.entry_flag, '0');
  EXPECT_TRUE(block.module_code.blank());
  EXPECT_EQ(bytes_of(block).substr(123), "    0");
}

TEST_F(SelectorTest, SaysSoWhenMoreModulesDeliverThanTheScreenHolds) {
  // Fifteen modules, A to O, join the one already installed, which makes 16.
  for (char letter = 'A'; letter <= 'O'; ++letter) add_module({letter, 'X'}, "Module", "Y");
  script().see("16 additional modules").type("{Enter}").see("O - Module").type("{F10}");
  EXPECT_EQ(select(), "MENU.RTM");
}

TEST_F(SelectorTest, ReturnsToTheModuleMenuWithoutItsFiles) {
  // The list opens without this file, which is needed only once a module is picked. Without
  // ADDONS.DAT below, the run ends before any list.
  home.remove("C/QTA/IMPORT.PAR");
  script().type("P").see("Cannot find the file named IMPORT.PAR").type("{Enter}");
  EXPECT_EQ(select(), "MENU.RTM");

  block.module_code = "FA";
  script().see("There are no additional modules installed").type("{Enter}");
  EXPECT_EQ(select(), "MENU.RTM");

  home.remove("C/QTA/ADDONS.DAT");
  script().see("cannot find the file named ADDONS.DAT").type("{Enter}");
  EXPECT_EQ(select(), "MENU.RTM");
  EXPECT_EQ(block.entry_flag, '1');
  EXPECT_EQ(bytes_of(block).substr(123), "    2");
}

}  // namespace
}  // namespace qta::test
