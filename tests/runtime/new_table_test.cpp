/*
 * Builds a keyed file, leaves a change to it pending in the journal, and builds the file anew
 * under the same name. The pending change belongs to the old contents and must reach neither the
 * new data nor its index.
 */
#include "runtime/new_table.h"

#include <gmock/gmock.h>

#include "runtime/file_table.h"
#include "server/change_journal.h"
#include "tests/suite/program_test.h"

namespace qta::test {
namespace {

using testing::ElementsAre;

struct Item {
  Text<2> shelf;
  Text<4> code;
  Text<10> name;

  // A record is 2 + 4 + 10 characters, and the code is the unique key.
  static KeyedLayout layout() { return {sizeof(Item), 0, {unique_key(4)}}; }
  KeyTexts keys() const { return {code.str()}; }
};

std::vector<std::string> items_in(const Home& home) {
  std::vector<std::string> found;
  for (const Item& each : records_of<Item>(home, "ITEMS.D01"))
    found.push_back(each.code.trimmed() + " " + each.name.trimmed());
  return found;
}

TEST(NewKeyedFile, TakesThePlaceOfAFileWithoutAChangeOfTheOldOneComingBackIntoIt) {
  Home home;
  with_files(home, [](Runtime& rt) {
    NewTable<Item> items(rt, {"ITEMS.D01", "Item File"});
    items.add({Text<2>("A1"), Text<4>("1"), Text<10>("old")});
    items.finish();
  });
  // A station that died once its change to the old file was made, and before the file had it.
  const std::size_t offset = home.read("C/QTA/ITEMS.D01").find("A11   old");
  // The journal entry below is aimed at this place, so the old record must have been found.
  ASSERT_NE(offset, std::string::npos);
  {
    TestStation dying(home);
    server::ChangeJournal journal(dying.files(), dying.clock(), "C:\\QTA\\QTA.JNL", dying.machine.name,
                                  dying.machine.boot);
    const server::ChangeJournal::Hold hold(journal);
    ASSERT_EQ(hold.error(), DosError::none);
    // Nothing here writes to ITEMS.D01, so the change exists in the journal alone. Its 16
    // characters would cover the old record whole.
    ASSERT_EQ(journal.append({{.path = "C:\\QTA\\ITEMS.D01", .ranges = {{offset, "C33   stale     "}}}}),
              DosError::none);
  }

  with_files(home, [](Runtime& rt) {
    NewTable<Item> items(rt, {"ITEMS.D01", "Item File"});
    items.add({Text<2>("B2"), Text<4>("2"), Text<10>("new")});
    items.finish();
  });
  // Had the change been replayed, 3 stale would turn up here.
  EXPECT_THAT(items_in(home), ElementsAre("2 new"));
  EXPECT_THAT(faults_of_all_keyed_files(home), testing::IsEmpty());
}

}  // namespace
}  // namespace qta::test
