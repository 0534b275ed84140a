// What the ledger's library offers to its other programs, and GLWORK itself never calls.

#include "apps/gl/account_input.h"
#include "apps/gl/gl_menu.h"
#include "records/add_ons.h"
#include "tests/apps/gl/ledger_test.h"
#include "tests/suite/program_test.h"

namespace qta::test {
namespace {

using LedgerLibraryTest = ProgramTest;

TEST_F(LedgerLibraryTest, NamesTheImportsIntoTheLedger) {
  const auto parameters = [](const char* add_on, const char* module, char letter) {
    return std::string(bytes_of(ImportParamRecord{Text<2>(add_on), Text<2>(module), {}, letter}));
  };
  home.write("C/QTA/IMPORT.PAR",
             parameters("PS", "GL", 'P') + parameters("PS", "AR", 'Q') + parameters("??", "GL", 'Z'));
  run_body([](Runtime& rt) {
    EXPECT_EQ(gl::IMPORTLETTERS(rt), "1234567890PARFBNZ");
    EXPECT_THAT(gl::IMPORTITEMS(rt), testing::ElementsAre(" P - Point of Sale transfers "));
  });
}

TEST_F(LedgerLibraryTest, AsksForADepartment) {
  // Answers for the three calls below, in order: 20 typed outright, an empty answer that opens the
  // list and takes 10 from it, and F10, which gives up and yields nullopt.
  script().type("20{Enter}").type("{Enter}").see("SELECT DEPARTMENT").type("{Enter}").type("{F10}");
  run_body([](Runtime& rt) {
    const gl::Ledger ledger = gl::GLSTART(rt);
    const std::string field = "<C{2  0}010102>";
    EXPECT_EQ(gl::GETDEPT(ledger, field), "20");
    EXPECT_EQ(gl::GETDEPT(ledger, field), "10");
    EXPECT_EQ(gl::GETDEPT(ledger, field), std::nullopt);
  });
}

}  // namespace
}  // namespace qta::test
