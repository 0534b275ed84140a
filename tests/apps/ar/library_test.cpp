/*
 * Calls the shared receivables routines directly, in the surroundings that the menu would give a
 * program. `run_item` fills the common block and hands over the shared block, and
 * `enter_transactions` also opens the files through ARSTART. Dialogue is queued on the script
 * before the calls, so the order of the screens has to follow the order of the calls. Further
 * tests cover totals, the switch between programs, the lock on the options file and a few text
 * rules.
 */
#include "apps/ar/library/ar_files.h"
#include "apps/ar/library/ar_menu.h"
#include "apps/ar/library/documents.h"
#include "apps/ar/library/id_fields.h"
#include "apps/ar/library/readers.h"
#include "apps/ar/library/text_rules.h"
#include "apps/common/options_locks.h"
#include "apps/common/tax_codes.h"
#include "tests/suite/program_test.h"

namespace qta::test {
namespace {

using namespace ar;

class ArLibraryTest : public ProgramTest {
 protected:
  // As a program of the family that the menu started for that item.
  void run_item(const std::string& module, int group, int option,
                const std::function<void(ArSharedBlock&)>& body) {
    run_body([&](Runtime& rt) {
      keep_heading_window(rt);
      rt.common.module_code = module;
      rt.common.menu_group = group;
      rt.common.menu_option = option;
      // The path and the other common fields have to be in place before the body runs, because
      // ARSTART and the routines under test work from them.
      rt.common.data_path = rt.common.company_rec.path(Module::ar);
      rt.common.msg_file = "ARERROR";
      ArSharedBlock shared{rt};
      body(shared);
    });
  }

  void enter_transactions(const std::function<void(ArSharedBlock&, const ArFiles&)>& body) {
    run_item("AR", processing_group, 2, [&](ArSharedBlock& shared) { body(shared, ARSTART(shared)); });
  }

  const IdField six{"[M0101L]ID <A{2  0}010506>"};
};

TEST_F(ArLibraryTest, KeyFieldsOfferTheirLists) {
  // The C typed before F2 makes the list begin at CASH, so BIRCH is not shown. Addresses and
  // telephone numbers appear in the second list, after expanded lookups have been turned on.
  script()
      .type("C{F2}")
      .see("SELECT CUSTOMER ID")
      .see("CASH   - Counter Sales")
      .not_see("BIRCH")
      .not_see("802-555");
  script().type("{Esc}{Enter}").see("ALDER").type("{Enter}");
  script()
      .type("{F2}")
      .see("ALDER  - Alder Brook Nurseries      210 River Road             802-555-0111")
      .type("{Enter}");
  script()
      .type("ALDER{Enter}")
      .see("cannot be the same")
      .type("{Enter}{F2}")
      .see("SOUTH  - Alder Brook South Yard");
  script().not_see("DEPOT").type("{Down}{Enter}");
  script().type("?{Enter}{F2}").see("2 - Payments in shop").not_see("sales").type("{Down}{Enter}");
  script().type("{F2}").see("ID  SOUTH").see("VT  - Vermont").type("{Enter}");
  enter_transactions([&](ArSharedBlock& shared, const ArFiles& files) {
    Text<6> customer;
    EXPECT_TRUE(GETCUSTID(files.customers, shared.ar_options, six, customer).accepted());
    shared.ar_options.expanded_lookups = 'Y';
    GETCUSTID(files.customers, shared.ar_options, six, customer);
    // A ship-to address with the customer's own ID is put in the file on purpose. It must be
    // treated as absent, just as ALDER is refused when typed as an address.
    files.ship_to.add({customer, customer});
    Text<6> address;
    GETSHIPID(files.ship_to, customer, six, address);
    EXPECT_FALSE(READSHIPTO(files.ship_to, customer, customer, IfMissing::silent));
    char code = ' ';
    GETDISTCODE(files.distribution, "PA", {"<C{2  0}020501>"}, code);
    Text<3> tax;
    GETTAXCODE(files.sales_tax, {"<C{2  0}030503>"}, tax);
    // Texts keep their full width: ALDER and SOUTH are filled to six characters and EX to three,
    // which gives the blanks in the expected result.
    EXPECT_EQ(customer.str() + address.str() + code + tax.str(), "ALDER SOUTH 2EX ");
  });
  EXPECT_EQ(station.bells(), 1);
}

TEST_F(ArLibraryTest, ReadersAndChecksSayWhatIsMissing) {
  // One message for each failing call below, in the same order: customer, distribution code, tax
  // code, missing CO and CI codes, empty file. The calls that succeed show nothing.
  for (const char* text :
       {"no customer with this ID", "no such distribution code", "no such sales tax code",
        "The CO (County) and CI (City) tax codes", "G/L Transaction File For 01 is empty."}) {
    script().see(text).type("{Enter}");
  }
  // Enter answers these two questions differently: it declines to add a customer and agrees to add
  // a code.
  script()
      .see("CUSTOMER NOT FOUND.")
      .type("{Enter}")
      .see("TAX CODE NOT FOUND")
      .type("{Enter}")
      .see("lower case")
      .type("{Esc}");
  enter_transactions([&](ArSharedBlock& shared, const ArFiles& files) {
    Runtime& rt = shared.rt;
    EXPECT_EQ(READCUST(files.customers, "BIRCH").value().balance, 890.0);
    EXPECT_TRUE(LOCKCUST(files.customers, "BIRCH").value().lock);
    EXPECT_FALSE(LOCKCUST(files.customers, "BIRC"));
    EXPECT_FALSE(READDIST(files.distribution, "SA", '9'));
    EXPECT_FALSE(READTAX(files.sales_tax, "NH"));
    EXPECT_EQ(CHECKTAXCODES(rt, files.distribution).value()[2].credit_account, " 21000");
    // CO and CI are removed only after the same check has passed on the full file, so the failure
    // is due to them.
    for (const char* type : {"CO", "CI"})
      files.distribution.remove(READDIST(files.distribution, type, ' ').value());
    EXPECT_FALSE(CHECKTAXCODES(rt, files.distribution));
    EXPECT_FALSE(CHECKFILES(rt, {files.customers, files.temporary_gl.value()}));
    EXPECT_FALSE(ASKADDCUST(rt));
    EXPECT_TRUE(ASKADDCODE(rt, "TAX CODE"));
    // BIRCH gives no warning and returns false, so the second call is made as well; it shows the
    // warning, which Esc turns down.
    EXPECT_FALSE(LOWERCASEWARN(rt, "BIRCH") || LOWERCASEWARN(rt, "Birch"));
  });
}

TEST_F(ArLibraryTest, SumsOneDocument) {
  enter_transactions([&](ArSharedBlock&, const ArFiles& files) {
    ArTransactionRecord forced{Text<6>("BIRCH"), Text<6>("001036"), Text<2>("ZZ"), Text<2>("02"),
                               Text<2>("07")};
    // Amounts are rounded to cents before they are added, so -89.996 counts as -90.00 in the
    // closed and the forced total.
    forced.amount = -89.996;
    forced.description = "~FORCED~";
    forced.record_type = ArTransactionRecord::closed;
    files.transactions.add(forced);
    // The same record under the next invoice number must stay out of the totals for 001036.
    forced.invoice_number = "001037";
    files.transactions.add(forced);

    // The SA at the end of the key does not limit the sum: the first record found is a PA, which
    // sorts before it. The added record brings the high number to 7 and, with its code ZZ, is the
    // last of the group.
    const OpenItemSummary sum = OPENITEMSUM(files.transactions, "BIRCH 001036SA", "01");
    EXPECT_EQ(std::tuple(sum.total, sum.closed_total, sum.forced_total), std::tuple(800.0, -90.0, -90.0));
    EXPECT_EQ(
        std::tuple(sum.ordinary_count, sum.closed_count, sum.period_count, sum.forced_count, sum.high_number),
        std::tuple(2, 1, 2, 1, 7));
    EXPECT_EQ(sum.first.value().text, "BIRCH 001036PA01  ");
    EXPECT_EQ(LASTINGROUP(files.transactions, "BIRCH 001036").value().transaction_code, "ZZ");
    EXPECT_EQ(GROUPTOTAL(files.transactions, "BIRCH 001035").total, 0);
  });
}

TEST_F(ArLibraryTest, TheSwitchNamesTheProgramOfEachItem) {
  const struct {
    const char* module;
    int group, option;
    const char* key;
    const char* outcome;  // the item, and its program unless the running one serves it
  } cases[] = {
      {"AR", 1, 7, "O", "0107"},
      {"AR", 1, 7, "3", "0106 ARKEEP1.RTM"},
      {"AR", 1, 1, "Z", "0102 ARKEEP1.RTM"},
      {"AR", 1, 1, "O", "0107 ARKEEP2.RTM"},
      {"AR", 2, 1, "T", "0202"},
      {"AR", 2, 1, "2", "0208 IMPORT.RTM"},
      {"AR", 2, 1, "W", "0307 ARSHOW.RTM"},
      {"SI", 2, 1, "V", "0204"},
      {"SI", 2, 1, "E", "0203 SIWORK1.RTM"},
  };
  for (const char* program : {"ARKEEP1.RTM", "ARSHOW.RTM", "IMPORT.RTM", "SIWORK1.RTM"}) {
    if (!home.exists(std::string("C/QTA/") + program)) home.write(std::string("C/QTA/") + program, "");
  }
  for (const auto& each : cases) {
    script().see("Program Selections").type(each.key);
    // PGMSWITCH returns only if the running program serves the chosen item itself. Otherwise it
    // leaves the body, the flag stays false and the next program is part of the outcome. From item
    // 0101 the key O gives "0107 ARKEEP2.RTM", from 0107 just "0107".
    bool returned = false;
    run_item(each.module, each.group, each.option, [&](ArSharedBlock& shared) {
      shared.pos_enabled = true;
      shared.rt.common.hand_over.addon_flag = '1';
      shared.rt.common.module_flag = 'N';
      PGMSWITCH(shared, {key::f10});
      returned = true;
    });
    const std::string item = hand_over().menu_group.str() + hand_over().menu_option.str();
    EXPECT_EQ(returned ? item : item + " " + driver.next_program().value_or(""), each.outcome);
  }
}

TEST_F(ArLibraryTest, TheOptionsLockAndAnUpdatingProgramKeepEachOtherOut) {
  const std::string name = "01ARDATA\\ARCOMP.D01";
  script().see("opened for update by another").type("{Enter}");
  run_item("SI", 1, 1, [&](ArSharedBlock& shared) {
    Runtime& rt = shared.rt;
    with_files(home, [&](Runtime& other) {
      // The other runtime has the options file open, so the lock is refused with a message and the
      // item is abandoned. Once that runtime has closed its files the same call succeeds.
      open_table<ArOptionsRecord>(other, name);
      EXPECT_THROW(static_cast<void>(LOCKOPTFILE(rt, rt.common.data_path)), ItemAbandoned);
      rt_closeall(other);
      // The lock lasts as long as this handle, which must therefore still exist when the other
      // runtime tries to open the file.
      const FileHandle lock = LOCKOPTFILE(rt, rt.common.data_path);
      EXPECT_THROW(open_table<ArOptionsRecord>(other, name), FileError);
    });
  });
}

TEST(ArTextRules, FormatAndRecogniseTexts) {
  // Amounts are cut to cents, not rounded: 0.506 gives 0.50. 19.99 as a float lies just below its
  // value and must still not become 19.98. A negative amount is shown as zero, and each text is
  // ten characters wide.
  EXPECT_EQ(MONEYTEXT(19.99F) + MONEYTEXT(0.506F) + MONEYTEXT(-3), "     19.99      0.50      0.00");
  EXPECT_TRUE(INLIST("PA", 2, "SAPARE"));
  // AP does occur in SAPARE, but across two entries. SAPAR is refused as a list because its five
  // characters do not divide into entries of two.
  EXPECT_FALSE(INLIST("AP", 2, "SAPARE") || INLIST("PA", 2, "SAPAR"));
  // The first six characters decide, and a blank among them is allowed: the X in seventh place
  // does no harm, in sixth place it does.
  EXPECT_TRUE(ISNUMERICID("12 456X"));
  EXPECT_FALSE(ISNUMERICID("12345X"));
}

}  // namespace
}  // namespace qta::test
