/*
 * Checks the index calls of the engine: adding, deleting, searching and walking keys. The main
 * test runs random operations through two stations and does the same to a std::map, which supplies
 * each expected answer. The other tests build particular trees to check node filling, walks during
 * changes, emptied leaves and the limit on depth. Random numbers come from a fixed seed, so a
 * failure can be repeated.
 */
#include <algorithm>
#include <map>
#include <random>

#include "engine_station.h"

namespace qta::test {
namespace {

using testing::IsEmpty;

// Orders keys as the index does, by unsigned bytes. Backward order compares from the last byte:
// "BA" then comes before "AB", because "AB" is less than "BA" when both are reversed.
struct KeyOrder {
  bool backward;
  bool operator()(const std::string& first, const std::string& second) const {
    if (!backward) return first < second;
    return std::string(first.rbegin(), first.rend()) < std::string(second.rbegin(), second.rend());
  }
};

// Two stations take turns on one index, so each keeps meeting changes that it has not seen.
class IndexModel : public testing::TestWithParam<std::tuple<int, bool>> {
 protected:
  using Model = std::map<std::string, FilePosition, KeyOrder>;
  static constexpr int text_length = 12;

  IndexModel() {
    first.create_index({text_length + (duplicates ? 4 : 0), type, duplicates});
    second.open_index();
  }

  // Few letters make long common beginnings; bytes below the blank sort among the blanks of shorter texts.
  std::string random_key(FilePosition position) {
    std::string key;
    // The length runs from 0 to 12, and each letter is one of the eight in the literal, so blanks
    // and A come up more often than the rest.
    for (std::size_t length = random() % (text_length + 1); length > 0; --length)
      key += "  AAAB\x01\xFF"[random() % 8];
    key.resize(text_length, ' ');
    // With duplicates the position is the end of the key, high byte first, so that equal texts
    // sort by position in forward order. Position 1000 gives the bytes 0, 0, 3, E8.
    if (duplicates) key += {0, 0, static_cast<char>(position >> 8), static_cast<char>(position)};
    return key;
  }

  // A search that finds nothing must return 0 and also empty the key. A failed ASSERT leaves only
  // this helper, which is why the loops ask HasFailure().
  void expect_found(FilePosition position, Model::const_iterator expected) {
    ASSERT_EQ(position, expected == model.end() ? 0 : expected->second);
    ASSERT_EQ(found, expected == model.end() ? "" : expected->first);
  }

  // Here end() means "no such entry". Given end(), this returns the last entry, which is right for
  // a key above all others.
  Model::const_iterator before(Model::const_iterator entry) {
    return entry == model.begin() ? model.end() : --entry;
  }

  void add(EngineStation& station, const std::string& key, FilePosition position) {
    const auto rule = static_cast<SplitRule>(random() % 3);
    // emplace() keeps the old position when the key exists, just as the refused kfaddkey must.
    ASSERT_EQ(station.kfaddkey(index_file, key, position, rule),
              model.emplace(key, position).second ? KE_OK : KE_KEYEXISTS);
  }

  void remove_near(EngineStation& station, const std::string& key) {
    const auto victim = model.lower_bound(key);
    if (victim == model.end()) return;
    // Positions go up to 1000, so one raised by 5000 is always wrong. With duplicates it is part
    // of the key and names a key that does not exist; otherwise the key is found and its position
    // does not match.
    ASSERT_EQ(station.kfdelkey(index_file, victim->first, victim->second + 5000),
              duplicates ? KE_NOKEY : KE_KEYPOS);
    ASSERT_EQ(station.kfdelkey(index_file, victim->first, victim->second), KE_OK);
    ASSERT_EQ(station.kfdelkey(index_file, victim->first, victim->second), KE_NOKEY);
    // `key` may refer to the very entry that is erased here, as in the loop that empties the
    // model, so it must not be read afterwards.
    model.erase(victim);
  }

  void search(EngineStation& station, const std::string& key) {
    ASSERT_EQ(station.kfkeyeq(index_file, key), model.contains(key) ? model[key] : 0);
    // kfkeyprev goes on from where kfkeyeq stopped, even if that found nothing, so no other call
    // on this index may come between them.
    expect_found(station.kfkeyprev(index_file, found), before(model.lower_bound(key)));
    expect_found(station.kfkeyge(index_file, key, found), model.lower_bound(key));
    expect_found(station.kfkeygt(index_file, key, found), model.upper_bound(key));
    expect_found(station.kfkeylt(index_file, key, found), before(model.lower_bound(key)));
  }

  void expect_same_keys() {
    ASSERT_THAT(index_faults(home.read(index_path)), IsEmpty());
    std::vector<std::string> keys;
    for (const auto& [key, position] : model) keys.push_back(key);
    EXPECT_EQ(first.keys_upwards(), keys);
    std::reverse(keys.begin(), keys.end());
    EXPECT_EQ(second.keys_downwards(), keys);
  }

  // `type` and `duplicates` are used to build the model and the index, so they must stay above the
  // other members.
  const int type = std::get<0>(GetParam());
  const bool duplicates = std::get<1>(GetParam());
  Home home;
  EngineStation first{home};
  EngineStation second{home};
  Model model{KeyOrder{(type & 1) != 0}};
  std::mt19937 random{7};
  std::string found;
};

TEST_P(IndexModel, RandomOperationsAgreeWithAMap) {
  // The index grows, shrinks and grows again. Choices 8 and 9 always search. With 7 the rest is
  // seven adds to one removal, with 1 it is one to seven, and with 6 it is six to two.
  for (const unsigned adds_in_ten : {7, 1, 6}) {
    for (int step = 0; step < 900 && !HasFailure(); ++step) {
      EngineStation& station = random() % 2 == 0 ? first : second;
      const FilePosition position = random() % 1000 + 1;
      const std::string key = random_key(position);
      const unsigned choice = random() % 10;
      if (choice < adds_in_ten) {
        add(station, key, position);
      } else if (choice < 8) {
        remove_near(station, key);
      } else {
        search(station, key);
      }
    }
    expect_same_keys();
  }
  while (!model.empty() && !HasFailure()) remove_near(first, model.begin()->first);
  // The first station alone removed the last keys, and the second must see the index empty as
  // well.
  expect_same_keys();
}

// These are all the combinations of the bits 1, 4 and 8, each with and without duplicates. Bit 1
// selects backward order.
INSTANTIATE_TEST_SUITE_P(EveryKeyType, IndexModel,
                         testing::Combine(testing::Values(0, 1, 4, 5, 8, 9, 12, 13), testing::Bool()));

TEST(Index, TheSplitRuleDecidesHowFullNodesStay) {
  const auto size_after = [](SplitRule rule, int direction) {
    Home home;
    EngineStation station(home, 4);
    station.create_index(wide_key, exclusive);
    for (int step = 0; step < 600; ++step) {
      EXPECT_EQ(station.kfaddkey(index_file, numbered_key(1000 + direction * step), 1, rule), KE_OK);
    }
    return home.read(index_path).size();
  };
  // Rising keys always split the last node, and the left part is never filled again. Nodes left
  // 6/7 full instead of 1/2 need about 7/12 of the space, which is below the 2/3 allowed. Falling
  // keys are the mirror image.
  EXPECT_LT(size_after(SplitRule::keep_six_sevenths, 1), size_after(SplitRule::halves, 1) * 2 / 3);
  EXPECT_LT(size_after(SplitRule::keep_seventh, -1), size_after(SplitRule::halves, -1) * 2 / 3);
}

TEST(Index, AWalkNeitherSkipsNorRepeatsWhenItsLeafChanges) {
  Home home;
  EngineStation walker(home);
  EngineStation other(home);
  walker.create_index(wide_key);
  other.open_index();
  for (const int number : {10, 20, 30})
    ASSERT_EQ(walker.kfaddkey(index_file, numbered_key(number), number), KE_OK);

  std::string key;
  ASSERT_EQ(walker.kfkeyge(index_file, numbered_key(20), key), 20u);
  for (int number = 1; number < 9; ++number)
    ASSERT_EQ(other.kfaddkey(index_file, numbered_key(number), number), KE_OK);
  // The walker stands on 20 while it disappears and smaller keys move its place in the leaf. It
  // must go on by key and not by entry number: up to 30, then back past the gap to 10.
  ASSERT_EQ(other.kfdelkey(index_file, numbered_key(20), 20), KE_OK);
  EXPECT_EQ(walker.kfkeynext(index_file, key), 30u);
  EXPECT_EQ(walker.kfkeyprev(index_file, key), 10u);
}

TEST(Index, AKeyAddedAmongEmptiedLeavesIsFound) {
  for (const int mode : {exclusive, shared}) {
    Home home;
    EngineStation station(home);
    EngineStation other(home);
    station.create_index(wide_key, mode);
    if (mode == shared) other.open_index();
    // In shared mode the adding station is not the deleting one, so it meets leaves that another
    // station emptied.
    EngineStation& adder = mode == shared ? other : station;
    for (int number = 1; number <= 40; ++number)
      ASSERT_EQ(adder.kfaddkey(index_file, numbered_key(number), number), KE_OK);

    std::string key;
    for (FilePosition number = 1; number < 40; ++number) {
      ASSERT_EQ(station.kfkeyfirst(index_file, key), number);
      ASSERT_EQ(station.kfdelkey(index_file, key, number), KE_OK);
    }
    // Only 40 is left, so 20 belongs among leaves that have lost their keys. Both a search for its
    // place and a walk must still reach it.
    ASSERT_EQ(adder.kfaddkey(index_file, numbered_key(20), 20), KE_OK);
    EXPECT_THAT(station.keys_upwards(), testing::ElementsAre(numbered_key(20), numbered_key(40)));
  }
}

TEST(Index, ATenthLevelIsFatal) {
  Home home;
  EngineStation station(home);
  station.create_index({.length = 34}, exclusive);
  const int code = station.run([&] {
    for (int number = 1; number < 5000; ++number) {
      // Long keys and a split that leaves a seventh behind make thin nodes when keys rise, so
      // fewer than 5000 keys outgrow nine levels.
      EXPECT_EQ(station.kfaddkey(index_file, zero_padded(number, 34), 1, SplitRule::keep_seventh), KE_OK);
    }
    // Reached only if no fatal error ended the run, and then the check for code 1 fails.
    return 0;
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(station.error_output(), "\nKeyed-file fatal error #240");
}

}  // namespace
}  // namespace qta::test
