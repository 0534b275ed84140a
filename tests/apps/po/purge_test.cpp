#include "apps/common/semaphores.h"
#include "tests/apps/po/purchasing_test.h"

namespace qta::test {
namespace {

using testing::ContainsRegex;

const std::string all_orders = "001001 001002 001003 001004 001005 001006 001007 001008";
const std::string open_orders = "001006 001007 001008";

class Purge : public PurchasingTest {
 protected:
  Script& start_review() { return start("C").see("Review each Purchase Order").type("{Enter}"); }
  std::function<void()> shows(const std::string& pattern) {
    return [=, this] { EXPECT_THAT(station.screen(), ContainsRegex(pattern)); };
  }
  std::size_t free_records() const {
    std::size_t count = 0;
    with_files(home, [&](Runtime& rt) {
      const auto headers = open_table<PoHeaderRecord>(rt, sample_orders.headers());
      RecordPosition highest = 0;
      RecordPosition lowest = UINT32_MAX;
      for (const auto& order : headers.scan()) {
        highest = std::max(highest, order.position);
        lowest = std::min(lowest, order.position);
      }
      count = (highest - lowest) / sizeof(PoHeaderRecord) + 1 - headers.active_records();
    });
    return count;
  }
};

TEST_F(Purge, WithoutReviewDeletesClosedCancelledAndDiscardedOrdersWithAllTheirLines) {
  change_orders(home, [](const po::OrderFiles& files) {
    add_order(files, "2001", 'X', "AIIOZ");
    add_order(files, "20010", 'M');
  });
  finish(start("C").type("N{Enter}"));
  run();
  EXPECT_EQ(orders(), open_orders + " 20010");
  EXPECT_EQ(orders_with_lines(), open_orders + " 20010");
  EXPECT_EQ(free_records(), 0U);
  checked_contents(home);
}

TEST_F(Purge, ReviewDeletesWhatTheUserConfirmsAndNeverShowsADiscardedOrder) {
  change_orders(home, [](const po::OrderFiles& files) { add_order(files, "000900", 'X'); });
  start_review().see("001001").see("CLOSED").type("{Esc}").see("001001").type("{Enter}");
  script().see("001002").type("Y{Enter}").see("001003").see("CANCELLED").type("Y{Enter}");
  finish(script().see("001004").type("N{Enter}").see("001005").type("Y{Enter}"));
  run();
  EXPECT_EQ(orders(), "001001 001004 " + open_orders);
  EXPECT_EQ(orders_with_lines(), orders());
  EXPECT_EQ(free_records(), 0U);
  EXPECT_EQ(station.bells(), 1);
}

TEST_F(Purge, AbortKeepsWhatWasDeletedAndDoesNotOptimise) {
  finish(start_review().type("{Enter}Y{Enter}").see("F8-Abort Purge").type("{F8}"));
  run();
  EXPECT_EQ(orders(), "001001 001003 001004 001005 " + open_orders);
  EXPECT_EQ(free_records(), 1U);
  checked_contents(home);
}

TEST_F(Purge, LeavingAtTheFirstQuestionDeletesNothing) {
  finish(start("C").type("{Esc}").see("Review each").type("{F10}"));
  run();
  EXPECT_EQ(orders(), all_orders);
}

TEST_F(Purge, AnOrderWithoutVendorOrItemsIsReviewedBlank) {
  change_orders(home, [](const po::OrderFiles& files) { add_order(files, "00100A", 'C', "Z"); });
  start_review().then(shows("NAME........: [A-Z]")).type("{Enter*5}").see("NOBODY");
  script().then(shows("NAME........: *\n  ADDRESS.....: *\n *\n *\n  POSTAL CODE.: *\n"));
  finish(script().type("{F2}").see("no line items to list for Purchase Order #00100A.").type("{Enter}{F8}"));
  run();
}

TEST_F(Purge, TheLineListTurnsPagesAndStaysOnTheLast) {
  start_review().type("{Enter}").see("001002").type("{F2}").see("Screen #: 1");
  script().then(shows("01 .*ORD: +40.00 +EA +6.50 +260.00\n.*REC: +40.00\n.*B/O: +0.00"));
  script().then(shows("ORD: +30.00.*\n.*REC: +24.00\n.*B/O: +6.00"));
  script().then(shows("ORD: +10.00.*\n.*REC: +12.00\n.*B/O: +0.00"));
  script().type("{Esc}").see("Screen #: 1").type("{Enter}").see("Screen #: 2").not_see("REC:     24.00");
  script().then(shows("04 .*ORD: +1.00.*\n.*REC: +0.00\n.*B/O: +0.00"));
  script().type("{Enter}").see("Screen #: 2").type("{F10}").see("Purge this Purchase Order?");
  finish(script().not_see("Screen #").type("{F8}"));
  run();
}

TEST_F(Purge, IsRefusedWhileAnotherStationIsInTheModule) {
  TestStation other(home);
  sign_on(other.script()).type("OM").then([&] {
    finish(start("C").see("Other users are currently running programs").type("{Enter}"));
    run();
  });
  finish(other.script());
  run_suite(other);
  EXPECT_EQ(orders(), all_orders);
}

TEST_F(Purge, KeepsOtherStationsOutUntilItHasEnded) {
  const auto module_is_open = [&] {
    TestStation other(home);
    return static_cast<bool>(
        other.files().open(installation_semaphore(sample_orders.path, Module::po, "01"), {}));
  };
  change_options([](PoOptionsRecord& options) { options.use_menus = 'N'; });
  start_review().then([&] { EXPECT_FALSE(module_is_open()); }).type("{F8}").see("Program Selections");
  sign_off(script().then([&] { EXPECT_TRUE(module_is_open()); }).type("{Esc}"));
  run();
}

}  // namespace
}  // namespace qta::test
