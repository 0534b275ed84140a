#include <gmock/gmock.h>

#include <map>

#include "apps/utility/fixes/support_password.h"
#include "records/ap_records.h"
#include "records/ar_options.h"
#include "records/ar_records.h"
#include "records/asset_records.h"
#include "records/payroll_records.h"
#include "tests/harness/keyed_file_checker.h"
#include "tests/suite/books.h"

namespace qta::test {
namespace {

using testing::IsEmpty;
using Losses = std::map<std::string, std::string>;

class FixesTest : public SuiteTest {
 protected:
  FixesTest() {
    home.write("C/QTA/SUPPORT.KEY", "31415926\r\n");
    home.write("C/QTA/SUPPCOMP.DAT", padded("PS01", 34));
  }

  Script& start() { return script().see("CAUTION").type("{Enter}01{Enter}").see("Select Program"); }
  void finish(bool deleted = false) {
    script().see("Select Program").type("{Esc}{Esc}");
    if (deleted) script().see("Please run Recover Data").type("{Enter}");
    run("MENDER.RTM");
  }

  // For each keyed file of the directory: its live records, then the keys of each key number.
  std::map<std::string, std::vector<int>> census(const std::string& directory) {
    std::map<std::string, std::vector<int>> counts;
    const auto indexes = station.files().find(directory + "\\*.K01");
    for (const DirectoryEntry& index : *indexes) {
      const std::string name = index.name.substr(0, index.name.find('.'));
      const KeyedPair pair = read_keyed_pair(home.path("C/QTA/" + directory + "/" + name + ".D01"));
      EXPECT_THAT(keyed_file_faults(pair), IsEmpty()) << name;
      counts[name].push_back(live_records(pair).size());
      for (int key = 1; key <= load<std::int16_t>(pair.index, 60) + 1; ++key)
        counts[name].push_back(keys_of(pair, key).size());
    }
    return counts;
  }

  // Runs the script, and tells how many records and keys each file that changed has lost: "0 1 1".
  Losses losses_in(const std::string& directory) {
    const auto before = census(directory);
    finish(true);
    Losses losses;
    for (const auto& [name, counts] : census(directory)) {
      if (counts == before.at(name)) continue;
      for (std::size_t place = 0; place < counts.size(); ++place) {
        losses[name] += (place ? " " : "") + std::to_string(before.at(name)[place] - counts[place]);
      }
    }
    return losses;
  }

  static std::string password(const std::string& counter, int count) {
    return fixes::support_password("31415926", counter, count) + "{Enter}";
  }
};

TEST_F(FixesTest, DeletesAVendorUnlessChecksOrOrdersNeedIt) {
  start()
      .type("VTEAK{Enter}")
      .see("Unposted Checks exist")
      .type("{Enter}VNORTH{Enter}")
      .see("Purchase Orders exist");
  script()
      .type("{Enter}VNOBODY{Enter}")
      .see("Vendor not found")
      .type("{Enter}PRINT{Enter}")
      .see("Valley Printers");
  script().type("{Enter}P{F2}{Enter}Y{Enter}");
  EXPECT_EQ(losses_in("01APDATA"), (Losses{{"AP01VEND", "0 1"},
                                           {"AP01INV", "2 2 2 2 2"},
                                           {"AP01DTL", "2 2 2 2 2"},
                                           {"AP01JOBC", "2 2"},
                                           {"AP01ADDR", "0 1"},
                                           {"AP01AUTO", "0 1"}}));
}

TEST_F(FixesTest, DeletesACustomerUnlessInvoicesNeedIt) {
  start().type("CTANSY{Enter}").see("Current invoices exist").type("{Enter}CFENN{Enter}Y{Enter}");
  EXPECT_EQ(
      losses_in("01ARDATA"),
      (Losses{{"AR01CUST", "0 1 1 1"}, {"AR01TRAN", "2 2 2"}, {"AR01SHIP", "0 1"}, {"AR01SUP", "1 1"}}));
}

TEST_F(FixesTest, WarnsOfChangedFilesWhenTheUserLeavesTheirCompany) {
  start().type("CFENN{Enter}Y{Enter}").see("Select Program").type("{Esc}02{Enter}");
  script().see("Please run Recover Data").type("{Enter}").see("Larkfield Holdings");
  finish();
}

TEST_F(FixesTest, DeletesItemsAndKeepsTheirDepartmentsKeysRight) {
  start()
      .type("IX{Enter}")
      .see("please enter P or S")
      .type("{Enter}P{Enter}300{Enter}{Enter}{Enter}")
      .see("Assemblies exist");
  script()
      .type("{Enter}IP{Enter}{Enter}{Enter}BENCH-5FT{Enter}")
      .see("Unposted invoices exist")
      .type("{Enter}");
  script().type("IP{Enter}100{Enter}BENCH-4FT{Enter}Y{Enter}IP{Enter}100{Enter}SWING{Enter}Y{Enter}");
  script().type("IS{Enter}400{Enter}DELIVERY{Enter}Y{Enter}");
  EXPECT_EQ(losses_in("01INDATA"), (Losses{{"IN01MST", "3 3 3 1"},
                                           {"IN01ASM", "0 1 1"},
                                           {"IN01TRAN", "0 2 2 2"},
                                           {"IN01EXD", "0 3"},
                                           {"IN01COST", "0 1"},
                                           {"IN01SERL", "0 2 2"},
                                           {"IN01SUP", "3 3 3 3"}}));
}

TEST_F(FixesTest, DeletesEmployeesOnlyBehindTheGuard) {
  start()
      .type("E")
      .see("in this program 0 times")
      .type("1{Enter}{Enter}2{Enter}{Enter}3{Enter}")
      .see("ACCESS DENIED");
  script()
      .type("{Enter}E" + password("QVC1.BIN", 0))
      .see("Invalid Password")
      .type("{Enter}" + password("QVC1.BIN", 1));
  script()
      .type("0101{Enter}Y{Enter}E{Enter}")
      .see("0102 - Tom Bristow")
      .type("{Enter}Y{Enter}H{Esc}E")
      .see("2 times")
      .type("{Esc}");
  EXPECT_EQ(losses_in("01PRDATA"), (Losses{{"PR01EMP", "4 6 2"}}));
}

TEST_F(FixesTest, DeletesAnAssetAndTakesItOffTheTotals) {
  start().type("APLANER{Enter}Y{Enter}");
  EXPECT_EQ(losses_in("01FADATA"), (Losses{{"FAASSET", "1 1 1 1"}}));
  const auto header = record_from<AssetHeaderRecord>(home.read("C/QTA/01FADATA/FAASSET.D01").substr(300));
  EXPECT_EQ(header.asset_count, 2);
  EXPECT_EQ(header.cost, 31500);
  EXPECT_EQ(header.expensed_this_year, 0);
}

TEST_F(FixesTest, RepairsSingleValues) {
  start()
      .type("R")
      .see("has been reset")
      .type("{Enter}B10200{Enter}")
      .see("200.00")
      .type("250{Enter}Y{Enter}{Esc}");
  script()
      .type("H5{Enter}")
      .see("Invalid quarter")
      .type("{Enter}4{Enter}11{Enter}95{Enter}NA")
      .see("all Vendors")
      .type("Y{Enter}");
  script().type("LR{F9}D:\\MOVED{Enter}Y{Enter}LJ").see("Module not installed").type("{Enter}{Esc}");
  finish();
  const Books books(home);
  EXPECT_EQ(books.control.last_session, 0);
  EXPECT_EQ(books.account(10200).balance, 250);
  EXPECT_EQ(home.read("C/QTA/01PRDATA/PR01EMP.D01").substr(368 + 115, 6),
            std::string("\x0B\0\x04\0\x5F\0", 6));
  EXPECT_EQ(record_of<VendorRecord>(home, "01APDATA\\AP01VEND.D01", "NORTH ").net_pending, 0);
  EXPECT_EQ(record_of<CompanyRecord>(home, company_file_name, "01").path(Module::si), "D:\\MOVED\\");
}

TEST_F(FixesTest, ShowsPasswordsOnlyWithTheInstallationsKey) {
  EXPECT_EQ(fixes::support_password("31415926", "QVC2.BIN", 0), "042171");  // as the guide works it out
  change_record<ArOptionsRecord>(home, "01ARDATA\\ARCOMP.D01", "AR",
                                 [](auto& options) { options.operator_password = "CLERK"; });
  const std::string digits = password("QVC2.BIN", 0).substr(0, 6);
  start()
      .type("P" + digits)
      .not_see(digits)
      .type("{Enter}G")
      .see("No Passwords")
      .type("{Enter}R")
      .see("CLERK")
      .type("{Enter}{Esc}");
  script().then([&] { home.remove("C/QTA/SUPPORT.KEY"); }).type("P").see("SUPPORT.KEY").type("{Enter}");
  finish();
}

TEST_F(FixesTest, AMissingFileStopsAFixBeforeItBeginsAndAnUnfinishedInstallationIsReset) {
  change_record<CompanyRecord>(home, company_file_name, "01",
                               [](CompanyRecord& each) { each.flag(Module::ar) = 'C'; });
  home.remove("C/QTA/01APDATA/AP01AUTO.K01");
  start()
      .type("V")
      .see("Automatic Trans. File for 01 not found.")
      .type("{Enter}C")
      .see("Module not installed")
      .type("{Enter}");
  finish();
  EXPECT_EQ(record_of<CompanyRecord>(home, company_file_name, "01").flag(Module::ar), 'N');
}

}  // namespace
}  // namespace qta::test
