/*
 * Stocks a small keyed file and checks what scans, locks, file opening and the lookup list make of
 * it. The tests share stocked(), which creates, opens and fills the file; two of them read it back
 * with codes(), so that a wrong index shows as a wrong order or a missing code. The last test
 * scripts its keys before it runs the program that uses them.
 */
#include "runtime/table.h"

#include <gmock/gmock.h>

#include "runtime/lookup.h"
#include "runtime/plain_table.h"
#include "tests/suite/program_test.h"

namespace qta::test {
namespace {

using testing::ElementsAre;

// Sixteen bytes: shelf at 0, code at 2, name at 6. layout() and keys() must list the keys in the
// same order, which makes key 1 the shelf, free to repeat, and key 2 the unique code.
struct Item {
  Text<2> shelf;
  Text<4> code;
  Text<10> name;

  static KeyedLayout layout() { return {sizeof(Item), 0, {duplicate_key(2), unique_key(4)}}; }
  KeyTexts keys() const { return {shelf.str(), code.str()}; }
};

Item item(std::string_view shelf, std::string_view code) {
  return {Text<2>(shelf), Text<4>(code), Text<10>("bench")};
}

Table<Item> stocked(Runtime& rt, const std::vector<Item>& stock) {
  const Table<Item> items(rt, "ITEMS.D01", "Item File");
  EXPECT_EQ(items.create(), ST_OK);
  EXPECT_FALSE(rt_openfiles(rt, {items}));
  for (const Item& each : stock) items.add(each);
  return items;
}

std::vector<std::string> codes(const Table<Item>& items, int key_number, std::string_view prefix = "") {
  std::vector<std::string> found;
  for (const Item& each : items.scan(key_number, prefix)) found.push_back(each.code.trimmed());
  return found;
}

TEST(Table, ScansWithinItsKeyNumberAndPrefixWhileRecordsGo) {
  with_files(Home(), [](Runtime& rt) {
    // Equal shelves keep the order they were added in, so B2 gives 1, then 2. The byte 0x01 sorts
    // before a blank, so a scan that padded its prefix B with blanks would start too late and miss
    // code 3.
    const Table<Item> items =
        stocked(rt, {item("B2", "1"), item("A1", "4"), item("B\x01", "3"), item("B2", "2")});
    EXPECT_THAT(codes(items, 1), ElementsAre("4", "3", "1", "2"));
    EXPECT_THAT(codes(items, 1, "B"), ElementsAre("3", "1", "2"));
    EXPECT_FALSE(items.find("C"));

    for (const auto& row : items.scan(1, "B2")) items.remove(row);
    EXPECT_THAT(codes(items, 2), ElementsAre("3", "4"));
    EXPECT_EQ(items.active_records(), 2);
  });
}

TEST(Table, TakesBackARecordWhoseSecondKeyIsRefused) {
  with_files(Home(), [](Runtime& rt) {
    const Table<Item> items = stocked(rt, {item("A1", "1")});
    // Shelf B2 is acceptable by itself and only the code is a duplicate, so the shelf index must
    // be put back too.
    EXPECT_THROW(items.add(item("B2", "1")), FileError);
    EXPECT_THAT(codes(items, 1), ElementsAre("1"));
    EXPECT_THAT(codes(items, 2), ElementsAre("1"));
    EXPECT_EQ(items.active_records(), 1);
  });
}

TEST(Table, KeepsTheBytesBehindAShorterType) {
  // Spans the first 7 bytes of an Item: both keys as one text, then the first letter of the name.
  // Rewriting through it must leave bytes 7 to 15 alone, so bench becomes wench.
  struct Head {
    Text<6> keys;
    char first_letter;
  };
  with_files(Home(), [](Runtime& rt) {
    const Table<Item> items = stocked(rt, {item("A1", "1")});
    const Table<Head> heads(rt, items.name, "");
    Row<Head> head = heads.find("A1").value();
    head.first_letter = 'w';
    heads.rewrite(head);
    EXPECT_EQ(items.find("A1")->name.trimmed(), "wench");
  });
}

TEST(Table, LocksKeepOtherStationsOutUntilTheyGo) {
  const Home home;
  with_files(home, [&](Runtime& rt) {
    const Table<Item> items = stocked(rt, {item("A1", "1")});
    const RecordPosition position = items.find("A1")->position;
    // Tries the lock from a second runtime on the same home. The lock it may obtain is a temporary
    // that ends with the statement, so a successful try does not block the next.
    const auto free_elsewhere = [&] {
      bool granted = false;
      with_files(home, [&](Runtime& other) {
        granted = !!rt_lockrec(open_table<Item>(other, items.name), position);
      });
      return granted;
    };
    RecordLock lock = rt_lockrec(items, position);
    EXPECT_FALSE(free_elsewhere());
    lock = {};
    EXPECT_TRUE(free_elsewhere());
  });
}

TEST(Table, NamesTheFileThatCannotBeOpenedAndIsThenClosed) {
  with_files(Home(), [](Runtime& rt) {
    const Table<Item> items = stocked(rt, {});
    const auto failure = rt_openfiles(rt, {items, PlainFile(rt, "ABSENT.DAT", "Price List")});
    ASSERT_TRUE(failure);
    // Slots count from 1. The failure also closes the items file that stocked() had opened, so the
    // find below throws.
    EXPECT_EQ(failure->slot, 2);
    EXPECT_EQ(failure->text(), "Price List not found. ");
    EXPECT_THROW(items.find("A1"), FileError);
  });
}

TEST(Table, TellsADamagedFileFromAMissingOne) {
  const std::pair<std::function<void(const Home&)>, const char*> cases[] = {
      {[](const Home& home) {
         home.write("C/QTA/ITEMS.D01", std::string(16, 'X') + home.read("C/QTA/ITEMS.D01").substr(16));
       },
       " is damaged."},
      {[](const Home& home) { home.write("C/QTA/ITEMS.K01", "short"); }, " is damaged."},
      {[](const Home& home) { home.write("C/QTA/ITEMS.D01", home.read("C/QTA/ITEMS.K01")); }, " is damaged."},
      {[](const Home& home) { home.remove("C/QTA/ITEMS.K01"); }, " not found. "},
  };
  for (const auto& [harm, words] : cases) {
    const Home home;
    with_files(home, [](Runtime& rt) { stocked(rt, {item("A1", "1")}); });
    harm(home);
    with_files(home, [&](Runtime& rt) {
      const auto failure = rt_openfiles(rt, {Table<Item>(rt, "ITEMS.D01", "Item File")});
      ASSERT_TRUE(failure);
      EXPECT_THAT(failure->text(), testing::StartsWith(std::string("Item File") + words));
    });
  }
}

using LookupTest = ProgramTest;

TEST_F(LookupTest, TurnsPagesAndStopsAtBothEnds) {
  // The list shows three of the codes 1000 to 1006 at a time: 1003 to 1005, then 1006, where
  // another PgDn stays. PgUp goes back to 1003 and 1000, and {Down} then reaches 1001.
  script()
      .see("1003 - bench")
      .not_see("1002")
      .type("{PgDn}")
      .see("1006")
      .not_see("1005")
      .type("{PgDn}")
      .see("1006");
  script().type("{PgUp}{PgUp}{PgUp}").see("1000").type("{Down}{Enter}");
  script().see("No selections available.").type("{Enter}");
  run_body([](Runtime& rt) {
    std::vector<Item> stock;
    for (int code = 1000; code < 1007; ++code) stock.push_back(item("A1", std::to_string(code)));
    const Table<Item> items = stocked(rt, stock);
    Lookup lookup{"01Y000210236067601@@< ITEMS >", key_and_text(3, 4, 7, 10), "1003"};
    lookup.key_number = 2;
    EXPECT_EQ(rt_lookup(rt, items, lookup).value().text, "1001");
    lookup.prefix = "2";
    EXPECT_FALSE(rt_lookup(rt, items, lookup));
  });
}

}  // namespace
}  // namespace qta::test
