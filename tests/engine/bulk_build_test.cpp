/*
 * Builds keyed files in bulk and holds them against two judges: a checker that reads the raw
 * files, and the ordinary engine, given the same keys one by one in a second home. The
 * parameterised tests run over shapes that differ in key kinds, record count and node size.
 * build() writes the files and notes in `records` and `expected` what must be in them, so it comes
 * before anything that opens or compares them. Tests that change the files afterwards keep such a
 * model in step. A last test, outside the fixture, breaks builds off and looks for leftovers.
 */
#include <algorithm>
#include <map>
#include <random>

#include "engine/keyed_file_builder.h"
#include "engine/record_scan.h"
#include "engine_station.h"

namespace qta::test {
namespace {

using keyed::BulkFailure;
using keyed::KeyedFileBuilder;
using testing::ElementsAreArray;
using testing::IsEmpty;

constexpr int record_length = 20;
const keyed::KeyedFileNames names{"T.DAT", "T.KAT", "T.~AT"};

// Few letters make long common beginnings and runs of trailing blanks, which the compression takes apart.
std::string random_text(std::mt19937& random, std::size_t length) {
  std::string text;
  // Draws 0 to `length` characters, so a text can be all blanks; the resize below fills up the
  // rest with blanks.
  for (std::size_t place = random() % (length + 1); place > 0; --place)
    text += "  AAAB\x01\xFF"[random() % 8];
  text.resize(length, ' ');
  return text;
}

// Different numbers give different records, so a comparison of contents also shows which record
// was met. The leading letter keeps the first byte from being 0xFF, which marks a free slot.
std::string record_of(int number) { return padded("R" + std::to_string(number), record_length); }

// `name` ends the name of a test, so it must be unique and made of letters and digits. The first
// of `keys` describes the index itself, the others its further members.
struct Shape {
  const char* name;
  std::vector<KeyDefinition> keys;
  int count;
  // Counted in pages of 128 bytes: 4 makes nodes of 512 bytes.
  int node_pages;
};

// The key texts of record `number`, one for each member: unique ones where the member has no duplicates.
std::vector<std::string> keys_of_record(const Shape& shape, int number, std::mt19937& random) {
  std::vector<std::string> keys;
  for (const KeyDefinition& key : shape.keys) {
    // The last four bytes of a key with duplicates belong to the position suffix, so a length of
    // 14 leaves 10 for the text.
    const std::size_t length = key.length - (key.duplicates ? 4 : 0);
    std::string text = random_text(random, length);
    // 100'003 is prime, so numbers below it give different digits, and they come scattered: 1
    // gives 007919, and 13 gives 102947 - 100003, thus 002944. A unique key must be at least 6
    // long.
    if (!key.duplicates) text.replace(0, 6, zero_padded(number * 7919 % 100'003, 6));
    keys.push_back(text);
  }
  return keys;
}

class BulkBuild : public testing::TestWithParam<Shape> {
 protected:
  // Builds the file from `count` records, and the same keys into an engine's index beside it. The keys come
  // with their records, or once all records are in, for the records in no order.
  void build(std::size_t sort_memory = 4 * 1024 * 1024, bool keys_in_no_order = false) {
    const Shape& shape = GetParam();
    KeyedFileBuilder builder(
        station.files(), names,
        {.record_length = record_length, .extend_step = 1024, .keys = shape.keys, .sort_memory = sort_memory},
        shape.node_pages * 128);
    std::vector<std::pair<int, FilePosition>> keyed_records;
    // Each call draws new random texts, even for the same number, so the texts must be noted in
    // `expected` as they are handed to the builder. The first member gets a key for each record,
    // on which the scan test relies.
    const auto add_keys = [&](int number, FilePosition position) {
      const std::vector<std::string> keys = keys_of_record(shape, number, random);
      for (std::size_t member = 0; member < keys.size(); ++member) {
        // Every third record is left out of the last member, so that members differ in size.
        if (member > 0 && member + 1 == keys.size() && number % 3 == 0) continue;
        builder.add_key(static_cast<int>(member), keys[member], position);
        // Noted without the position suffix, in the order of adding and not of sorting.
        expected[member].emplace_back(keys[member], position);
      }
    };
    for (int number = 0; number < shape.count; ++number) {
      const FilePosition position = builder.add_record(record_of(number));
      records[position] = record_of(number);
      if (keys_in_no_order) {
        keyed_records.emplace_back(number, position);
      } else {
        add_keys(number, position);
      }
    }
    // Without `keys_in_no_order` the list is empty, and these two lines do nothing.
    std::shuffle(keyed_records.begin(), keyed_records.end(), random);
    for (const auto& [number, position] : keyed_records) add_keys(number, position);
    builder.finish();
  }

  // The keys of each member as the ordinary engine finds them, walking up.
  std::vector<std::pair<std::string, FilePosition>> found_keys(EngineStation& engine, int member) {
    // A member is addressed by the file number that follows the index's own, so member 2 is
    // index_file + 2. Position 0 ends the walk, and `key` carries the place from one call to the
    // next.
    std::vector<std::pair<std::string, FilePosition>> keys;
    std::string key;
    for (FilePosition position = engine.kfkeyfirst(index_file + member, key); position != 0;
         position = engine.kfkeynext(index_file + member, key)) {
      keys.emplace_back(key, position);
    }
    return keys;
  }

  // What the engine itself stores for the same keys: their order, suffixes and all.
  std::vector<std::pair<std::string, FilePosition>> engine_keys(int member) {
    // A home of its own keeps this index apart from the built one, which has the same name. All
    // members are created though one is filled, so that its number and definition are the same as
    // in the built file.
    const Home other;
    EngineStation engine(other, GetParam().node_pages);
    const std::vector<KeyDefinition>& keys = GetParam().keys;
    // The engine wants the number of further members: 2 for three definitions.
    EXPECT_EQ(engine.kfcreateidx(index_file, "T.KAT", keys[0], static_cast<int>(keys.size()) - 1, 0, shared),
              KE_OK);
    for (std::size_t other_member = 1; other_member < keys.size(); ++other_member)
      EXPECT_EQ(engine.kfcreatemem(index_file, keys[other_member], static_cast<int>(other_member)), KE_OK);
    // The positions are those of the built file, so that suffixes made from them can be compared
    // too.
    for (const auto& [key, position] : expected[member])
      EXPECT_EQ(engine.kfaddkey(index_file + member, key, position), KE_OK);
    return found_keys(engine, member);
  }

  // A failed ASSERT_THAT leaves just this helper; the test itself goes on.
  void expect_sound() {
    const KeyedPair pair = read_keyed_pair(home.path(data_path));
    ASSERT_THAT(keyed_file_faults(pair), IsEmpty());
  }

  Home home;
  // Made from `home`, so it must be declared after it.
  TestStation station{home};
  // A fixed seed, and a new fixture for each test, let a failure be repeated.
  std::mt19937 random{19};
  std::map<FilePosition, std::string> records;
  std::map<std::size_t, std::vector<std::pair<std::string, FilePosition>>> expected;
};

constexpr KeyDefinition plain_key{.length = 9};
constexpr KeyDefinition compressed_key{.length = 9, .type = 12};
constexpr KeyDefinition compressed_duplicates{.length = 14, .type = 12, .duplicates = true};
constexpr KeyDefinition backward_key{.length = 8, .type = 1};
constexpr KeyDefinition long_key{.length = 60, .type = 12, .duplicates = true};

// Empty and OneRecord are the edges, and ManyLevels puts 3000 keys into nodes of 128 bytes for a
// deep tree. The empty prefix gives names such as BulkBuild.SortsInRunsBeyondItsMemory/Plain.
INSTANTIATE_TEST_SUITE_P(
    , BulkBuild,
    testing::Values(
        Shape{"Empty", {compressed_key}, 0, 4}, Shape{"OneRecord", {compressed_duplicates}, 1, 4},
        Shape{"Plain", {plain_key}, 500, 4}, Shape{"Backward", {backward_key}, 500, 4},
        Shape{"ManyLevels", {compressed_duplicates}, 3000, 1}, Shape{"LongKeys", {long_key}, 400, 4},
        Shape{"SeveralMembers", {compressed_key, compressed_duplicates, compressed_duplicates}, 2000, 4}),
    [](const auto& shape) { return std::string(shape.param.name); });

TEST_P(BulkBuild, WritesWhatTheCheckerAndTheEngineRead) {
  build();
  expect_sound();
  // Compares positions as well as contents.
  EXPECT_EQ(live_records(read_keyed_pair(home.path(data_path))), records);

  EngineStation engine(home, GetParam().node_pages);
  ASSERT_EQ(engine.kfopen(index_file, "T.KAT", shared), KE_OK);
  for (std::size_t member = 0; member < GetParam().keys.size(); ++member) {
    EXPECT_THAT(found_keys(engine, static_cast<int>(member)), ElementsAreArray(engine_keys(member)))
        << member;
  }
}

TEST_P(BulkBuild, TakesAddsAndDeletesAfterwards) {
  build();
  EngineStation engine(home, GetParam().node_pages);
  ASSERT_EQ(engine.kfopen(data_file, "T.DAT", shared), KE_OK);
  ASSERT_EQ(engine.kfopen(index_file, "T.KAT", shared), KE_OK);
  const std::vector<std::pair<std::string, FilePosition>> before = found_keys(engine, 0);
  // Takes out the keys at places 0, 3, 6 and so on, from the first member alone; their records and
  // the keys of other members stay.
  for (std::size_t place = 0; place < before.size(); place += 3)
    ASSERT_EQ(engine.kfdelkey(index_file, before[place].first, before[place].second), KE_OK);
  std::vector<std::pair<std::string, FilePosition>> model;
  for (std::size_t place = 0; place < before.size(); ++place) {
    if (place % 3 != 0) model.push_back(before[place]);
  }
  for (int number = 0; number < 300; ++number) {
    const FilePosition position = engine.kfaddrec(data_file, record_of(number));
    ASSERT_NE(position, 0);
    std::string key = keys_of_record(GetParam(), GetParam().count + number, random)[0];
    // Built keys begin with a digit, so the letter rules out a clash with them.
    if (!GetParam().keys[0].duplicates) key.replace(0, 6, "N" + zero_padded(number, 5));
    ASSERT_EQ(engine.kfaddkey(index_file, key, position), KE_OK);
    // The engine was given the bare text but hands back the stored key, so the model needs the
    // full length with the suffix in its last four bytes. A unique key has its full length
    // already.
    key.resize(GetParam().keys[0].length, '\0');
    if (GetParam().keys[0].duplicates) keyed::set_position_suffix(key, position);
    model.emplace_back(key, position);
  }
  ASSERT_EQ(engine.kfclose(data_file), KE_OK);
  ASSERT_EQ(engine.kfclose(index_file), KE_OK);
  expect_sound();

  ASSERT_EQ(engine.kfopen(index_file, "T.KAT", shared), KE_OK);
  const keyed::KeyLayout layout(engine.known_header(index_file), GetParam().node_pages * 128);
  // The order depends on the key type, so the layout compares, not the strings themselves.
  std::sort(model.begin(), model.end(), [&](const auto& first, const auto& second) {
    return layout.compare(first.first.data(), second.first.data()) < 0;
  });
  EXPECT_THAT(found_keys(engine, 0), ElementsAreArray(model));
}

TEST_P(BulkBuild, SortsInRunsBeyondItsMemory) {
  // 600 bytes hold few keys: the 3000 of ManyLevels, 14 bytes each, need 42,000.
  build(600);
  expect_sound();
  EXPECT_FALSE(home.exists("C/QTA/T.~AT"));
  EngineStation engine(home, GetParam().node_pages);
  ASSERT_EQ(engine.kfopen(index_file, "T.KAT", shared), KE_OK);
  for (std::size_t member = 0; member < GetParam().keys.size(); ++member)
    EXPECT_THAT(found_keys(engine, static_cast<int>(member)), ElementsAreArray(engine_keys(member)))
        << member;
}

// Equal texts are then ordered by their position suffixes, which come in no order.
TEST_P(BulkBuild, SortsKeysThatComeForTheRecordsInNoOrder) {
  for (const std::size_t sort_memory : {std::size_t{600}, std::size_t{4 * 1024 * 1024}}) {
    // build() adds to both, so without this the second round would still expect the keys of the
    // first.
    expected.clear();
    records.clear();
    build(sort_memory, true);
    expect_sound();
    EngineStation engine(home, GetParam().node_pages);
    ASSERT_EQ(engine.kfopen(index_file, "T.KAT", shared), KE_OK);
    for (std::size_t member = 0; member < GetParam().keys.size(); ++member)
      EXPECT_THAT(found_keys(engine, static_cast<int>(member)), ElementsAreArray(engine_keys(member)))
          << member << " " << sort_memory;
  }
}

TEST_P(BulkBuild, ScansTheRecordsThatTheFirstKeyReaches) {
  build();
  EngineStation engine(home, GetParam().node_pages);
  ASSERT_EQ(engine.kfopen(data_file, "T.DAT", shared), KE_OK);
  ASSERT_EQ(engine.kfopen(index_file, "T.KAT", shared), KE_OK);
  // A record without a key, as an add that was cut short leaves it, and one that was deleted.
  ASSERT_NE(engine.kfaddrec(data_file, record_of(-1)), 0);
  // The Empty shape has nothing to delete. The key stays in `expected`, but its position leaves
  // `records`, and that is what drops it from the wanted records below.
  if (!expected[0].empty()) {
    const auto& [key, position] = expected[0].front();
    ASSERT_EQ(engine.kfdelkey(index_file, key, position), KE_OK);
    ASSERT_EQ(engine.kfdelrec(data_file, position), KE_OK);
    records.erase(position);
  }
  // Records added one by one split leaves whose new halves lie at the end, out of the order of their keys.
  for (int number = 0; number < 400; ++number) {
    const FilePosition position = engine.kfaddrec(data_file, record_of(GetParam().count + number));
    ASSERT_NE(position, 0);
    std::string key = keys_of_record(GetParam(), GetParam().count + number, random)[0];
    // 7 and 400 have no common divisor, so the 400 numbers differ while running 0, 7, 14 and so on
    // to 399, then 6. Later keys thus fall between earlier ones.
    if (!GetParam().keys[0].duplicates) key.replace(0, 6, "N" + zero_padded(number * 7 % 400, 5));
    ASSERT_EQ(engine.kfaddkey(index_file, key, position), KE_OK);
    records[position] = record_of(GetParam().count + number);
    expected[0].emplace_back(key, position);
  }
  ASSERT_EQ(engine.kfclose(data_file), KE_OK);
  ASSERT_EQ(engine.kfclose(index_file), KE_OK);

  // Ordered by position, the order in which the scan must deliver. It also counts a position once,
  // should the deleted record's slot have been taken again by a new one.
  std::map<FilePosition, std::string> keyed;
  for (const auto& [key, position] : expected[0]) {
    if (records.contains(position)) keyed[position] = records[position];
  }
  std::vector<std::string> scanned;
  keyed::RecordScan scan(station.files(), station.clock(), "T.DAT", "T.KAT");
  while (const auto record = scan.next()) scanned.emplace_back(*record);
  std::vector<std::string> wanted;
  for (const auto& [position, record] : keyed) wanted.push_back(record);
  EXPECT_THAT(scanned, ElementsAreArray(wanted));
}

}  // namespace

// Two records with one key, where the key allows none, and a disk that fills: nothing is left behind.
TEST(BulkBuildFailure, LeavesNoFileBehind) {
  // Both rounds share this home. The builder lives inside the try block, so its destructor has run
  // before the handler and the checks for files.
  const Home home;
  for (const bool fills : {false, true}) {
    TestStation station(home);
    if (fills) station.faults().fill_disk_at_write(3);
    try {
      KeyedFileBuilder builder(station.files(), names,
                               {.record_length = record_length, .extend_step = 0, .keys = {compressed_key}},
                               512);
      for (int number = 0; number < 100'000; ++number) {
        builder.add_key(0, fills ? zero_padded(number, 8) : "SAME", builder.add_record(record_of(number)));
      }
      builder.finish();
      // Reached when finish() returns, which neither round may let happen.
      ADD_FAILURE() << "built";
    } catch (const BulkFailure& failure) {
      if (!fills) {
        EXPECT_EQ(failure.error, KE_KEYEXISTS);
      }
      EXPECT_EQ(failure.cause, fills ? DosError::disk_full : DosError::none);
    }
    EXPECT_FALSE(home.exists(data_path));
    EXPECT_FALSE(home.exists(index_path));
  }
}

}  // namespace qta::test
