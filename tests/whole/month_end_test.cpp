// The installed programs as real processes, from the configuration to a restored backup.

#include <gmock/gmock.h>

#include <map>

#include "tests/suite/books.h"
#include "tests/whole/desk_session.h"

namespace qta::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

class MonthEndTest : public testing::Test {
 protected:
  bool configure_a_type() {
    DeskSession desk(home, "./TSL.EXE R7.RTM CONFIG.RTM");
    return desk.converse({{"", "Configuration"},
                          {"CB2{Enter}", "Configuration Type not found"},
                          {"{Enter}Dback office{F10}{Enter}", "Configuration Type"},
                          {"{F10}", "exit=0"}});
  }

  static bool add_a_company_with_receivables(DeskSession& desk) {
    return desk.reach_company_prompt() && desk.converse({{"N1{Enter}", "DO YOU WANT TO ADD IT"},
                                                         {"{Enter}New Venture{F10}{Enter}", "QTA Main Menu"},
                                                         {"R", "not activated"},
                                                         {"{Enter}{Enter}Y{Enter}", "Program Options"},
                                                         {"{F10}", "Ready to Create"},
                                                         {"{Enter}", "QTA Main Menu"}});
  }

  static bool enter_import_and_close(DeskSession& desk) {
    return desk.converse(
        {{"{Esc}01{Enter}", "Larkfield Garden Benches"},
         {"GPE{Enter*5}3JE-1{Enter*2}Electricity{Enter}62000{Enter}125.50{Enter*2}", "125.50"},
         {"{Enter*3}10100{Enter*3}{F10}{Enter}{F10}", "Processing Menu"},
         {"2P{Enter*2}", "post-date"},
         {"{Enter}{F10}", "Processing Menu"},
         {"C{Enter}", "GENERATION #: 02"},
         {"{Shift-F10}", "QTA Main Menu"}});
  }

  bool back_up() {
    DeskSession desk(home, R"(./QVBACK.EXE 'C:\QTA' D: /F '01GLDATA\GL/01,??')");
    return desk.see("exit=0");
  }

  bool find_the_ledger_refused() {
    DeskSession desk(home);
    return desk.sign_on("01") &&
           desk.converse({{"GPQ", "General Ledger Master File"},
                          {"{Enter}", "Processing Menu"},
                          {"{Shift-F10}", "QTA Main Menu"}}) &&
           desk.sign_off();
  }

  bool restore() {
    DeskSession desk(home, R"(./QVREST.EXE D: 'C:\QTA\01GLDATA\*.*')");
    return desk.converse({{"", "assword"}, {"{Enter}", "exit=0"}});
  }

  static std::map<std::string, double> balances(const Books& books) {
    std::map<std::string, double> found;
    for (const GlMasterRecord& account : books.accounts) found[account.keys()[0]] = account.ending_balance();
    return found;
  }

  InstalledHome home;
};

TEST_F(MonthEndTest, TheBooksSurviveACloseABackupDamageAndARestore) {
  const Books opening(home);
  ASSERT_TRUE(configure_a_type());
  {
    DeskSession desk(home, "env QTXID=B2 ./TSL.EXE");
    ASSERT_TRUE(add_a_company_with_receivables(desk));
    ASSERT_TRUE(enter_import_and_close(desk));
    ASSERT_TRUE(desk.sign_off());
  }
  EXPECT_TRUE(record_of<CompanyRecord>(home, company_file_name, "N1").installed(Module::ar));
  EXPECT_THAT(home.read("lpt1.txt"), HasSubstr("Electricity"));

  const Books closed(home);
  EXPECT_THAT(closed.faults(), IsEmpty());
  EXPECT_EQ(closed.options.period_no(), 7);
  EXPECT_DOUBLE_EQ(closed.account(62000).balance, opening.account(62000).ending_balance() + 125.50);
  EXPECT_DOUBLE_EQ(closed.account(65020).balance, opening.account(65020).ending_balance() + 42.50);

  ASSERT_TRUE(back_up());
  home.write(in_program_directory(closed.names.master()), std::string(1000, '?'));
  ASSERT_TRUE(find_the_ledger_refused());
  ASSERT_TRUE(restore());

  const Books restored(home);
  EXPECT_THAT(restored.faults(), IsEmpty());
  EXPECT_EQ(balances(restored), balances(closed));
  EXPECT_EQ(restored.lines.size(), closed.lines.size());
}

}  // namespace
}  // namespace qta::test
