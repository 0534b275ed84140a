/*
 * Runs TRANSFER.RTM against a small older installation laid out in D:\OLD and checks which company
 * record and module files arrive in C:\QTA. The fixture supplies the module files and a filled-in
 * solo record; each test adds the company file with write_source, puts its keys on the script, and
 * only then calls run(). Two of the tests also sign on to company 77 afterwards, which shows that
 * the transferred books open.
 */
#include "records/solo_company_record.h"
#include "tests/suite/suite_test.h"

namespace qta::test {
namespace {

// The source installation, on drive D, has the sample company's ledger and receivables as company 77.
class TransferTest : public SuiteTest {
 protected:
  TransferTest() {
    for (const char* directory : {"01GLDATA", "01ARDATA"}) {
      const auto files = station.files().find(directory + std::string("\\*.?01"));
      for (const DirectoryEntry& file : *files) {
        // The last two characters give way to 77, so GLCOMP.D01 becomes GLCOMP.D77. Both modules
        // go into the one BOOKS directory.
        home.write("D/OLD/BOOKS/" + file.name.substr(0, file.name.size() - 2) + "77",
                   home.read("C/QTA/" + (directory + ("/" + file.name))));
      }
    }
    for (const std::string name : {"SYSCOMP.D@@", "SYSCOMP.K@@", "TERMID.D@@"}) {
      home.write("D/OLD/" + name, home.read("C/QTA/" + name));
    }
    solo.company_name = "Old Mill";
    solo.module_flags = "YNYYNNNNN";
    solo.module_paths.fill(Text<30>("D:\\OLD\\BOOKS\\"));
  }

  template <class Record>
  void write_source(const std::string& name, const Record& record) {
    with_files(home, [&](Runtime& rt) {
      ASSERT_EQ(rt_create(rt, "D:\\OLD\\" + name, Record::layout()), ST_OK);
      open_table<Record>(rt, "D:\\OLD\\" + name).add(record);
    });
  }

  Script& request() { return script().type("77{Enter}{F9}D:\\OLD{F10}").see("D:\\OLD\\").type("{Enter}"); }
  void open_ledger() {
    sign_on(script(), "77").see("Old Mill").type("G").see("General Ledger Program Selections").type("{Esc}");
    sign_off(script());
    run();
  }

  CompanyRecord company() { return record_of<CompanyRecord>(home, company_file_name, "77"); }

  SoloCompanyRecord solo;
};

TEST_F(TransferTest, BringsOverASingleUserCompanyThatThenOpens) {
  write_source("COMP.D77", solo);
  script()
      .type("7{Enter}")
      .see("Invalid Company ID")
      .type("{Enter}77{Enter}{Enter}")
      .see("C:\\QTVX\\ Not Found.");
  script().type("{Enter}{Up}");
  request().see("Accounts Receivable/Invoicing").type("{Enter}Y{Enter}Y{Enter}").type("{F8}");
  run("TRANSFER.RTM");
  // The nine flags of the source come first, and N fills the rest.
  EXPECT_EQ(company().module_flags.str(), "YNYYNNNNNNNNNNNNNNNN");
  EXPECT_EQ(company().path(Module::si), "C:\\QTA\\77ARDATA\\");
  EXPECT_EQ(home.read("C/QTA/77ARDATA/SIINV.D77"), home.read("D/OLD/BOOKS/SIINV.D77"));

  open_ledger();
}

TEST_F(TransferTest, RefusesASourceWhoseRecordIsCutOff) {
  write_source("COMP.D77", solo);
  // The table is written whole and only then cut, down to the size of one record and ten bytes
  // more.
  home.write("D/OLD/COMP.D77", home.read("D/OLD/COMP.D77").substr(0, sizeof solo + 10));
  request().see("Cannot read Single-user Company file record").type("{Enter}{F8}");
  run("TRANSFER.RTM");
  EXPECT_EQ(records_of<CompanyRecord>(home, company_file_name).size(), 2);
}

TEST_F(TransferTest, LeavesAModuleAsItWasWhenItsCopyFailsOrIsDeclined) {
  solo.module_paths[0] = "D:\\OLD\\BOOKS";  // still the same directory without its final '\'
  write_source(company_file_name, solo.as_company("77"));
  // With these two gone the receivables copy fails, while the ledger still comes over, as
  // open_ledger shows.
  home.remove("D/OLD/BOOKS/ARCOMP.D77");
  home.remove("D/OLD/BOOKS/ARCOMP.K77");
  request().type("{Enter}Y{Enter}Y{Enter}").see("Invoicing files could not be copied").type("{Enter}");
  script().type("{F8}");
  run("TRANSFER.RTM");
  open_ledger();

  // A marker for the second run: the ledger's copy is answered with N there, so this text must
  // still be in place at the end.
  home.write("C/QTA/77GLDATA/GLCOMP.D77", "newer books");
  request().type("N{Enter}{Enter}{F9}D:\\OLD\\BOOKS{Enter}").see("cannot be the same").type("{Enter}");
  script().type("{F9}C:\\QTA\\77GLDATA{Enter}N{F10}{Enter}").see("TRANSFER AGAIN").type("{Enter}{F8}");
  run("TRANSFER.RTM");
  // The third and fourth flags, which a full transfer sets, stay N because neither run brought
  // their files over.
  EXPECT_EQ(company().module_flags.str(), "YNNNNNNNNNNNNNNNNNNN");
  EXPECT_EQ(home.read("C/QTA/77GLDATA/GLCOMP.D77"), "newer books");
}

}  // namespace
}  // namespace qta::test
