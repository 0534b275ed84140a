#include "served_station.h"

namespace qta::test {
namespace {

// Key 1 is empty, key 2 has duplicates, key 3 is empty, key 4 has none, and key 5 is empty.
class KeyServices : public testing::Test {
 protected:
  KeyServices() {
    station.create("T.DAT", 32, {{4}, {4, key_type::compressed, true}, {4}, {4}, {4}});
    EXPECT_EQ(station.open({{"T.DAT", file_mode::keyed_pair}}), ST_OK);
    const KeyEntry keys[] = {{2, "BB", 256}, {2, "DD", 1}, {2, "BB", 255},
                             {2, "BB ", 3},  {4, "X", 7},  {4, "YYYY", 8}};
    for (const KeyEntry& key : keys) EXPECT_EQ(gate.tsv_addkey(1, key), ST_OK);
  }

  struct Case {
    Status (Gate::*service)(int, KeyEntry&);
    KeyEntry given;
    Status status;
    KeyEntry returned;
  };
  void expect(std::initializer_list<Case> cases) {
    int row = 0;
    for (const Case& each : cases) {
      KeyEntry key = each.given;
      const Status status = (gate.*each.service)(1, key);
      EXPECT_EQ(std::tuple(status_number(status), key.key_number, key.text, key.position),
                std::tuple(status_number(each.status), each.returned.key_number, each.returned.text,
                           each.returned.position))
          << "row " << row;
      ++row;
    }
  }

  Home home;
  ServedStation station{home};
  Gate& gate = station.gate;
};

TEST_F(KeyServices, ReadsTellWhatTheyFoundAndGoOnInOtherKeyNumbers) {
  expect({
      {&Gate::tsv_firstkey, {2}, ST_OK, {2, "BB", 255}},
      {&Gate::tsv_firstkey, {0}, ST_OTHERKEY, {2, "BB", 255}},
      {&Gate::tsv_firstkey, {5}, ST_NOKEY, {5}},
      {&Gate::tsv_lastkey, {4}, ST_OK, {4, "YYYY", 8}},
      {&Gate::tsv_lastkey, {3}, ST_OTHERKEY, {2, "DD", 1}},
      {&Gate::tsv_lastkey, {1}, ST_NOKEY, {1}},

      {&Gate::tsv_keyfind, {2, "BB", 256}, ST_OK, {2, "BB", 255}},
      {&Gate::tsv_keyfind, {2, "BB "}, ST_OK, {2, "BB ", 3}},
      {&Gate::tsv_keyfind, {2, "BB  "}, ST_NOMATCH, {2, "DD", 1}},
      {&Gate::tsv_keyfind, {1, "BB"}, ST_NOMATCH, {2, "BB", 255}},
      {&Gate::tsv_keyfind, {4, "YYYYY"}, ST_NOKEY, {4, "YYYYY"}},
      {&Gate::tsv_keyfind, {6, "X"}, ST_NOKEY, {6, "X"}},
      {&Gate::tsv_keyexact, {2, "BB", 256}, ST_OK, {2, "BB", 256}},
      {&Gate::tsv_keyexact, {2, "BB", 9}, ST_NOMATCH, {2, "BB", 255}},
      {&Gate::tsv_keyexact, {4, "X", 9}, ST_NOMATCH, {4, "X", 7}},

      {&Gate::tsv_keynext, {2, "BB", 255}, ST_OK, {2, "BB", 256}},
      {&Gate::tsv_keynext, {2, "BB", 256}, ST_KEYDIFF, {2, "BB ", 3}},
      {&Gate::tsv_keynext, {2, "DD", 1}, ST_OTHERKEY, {4, "X", 7}},
      {&Gate::tsv_keynext, {4, "X", 1}, ST_KEYDIFF, {4, "YYYY", 8}},
      {&Gate::tsv_keynext, {4, "YYYY", 8}, ST_NOKEY, {4, "YYYY", 8}},
      {&Gate::tsv_keyprev, {2, "BB", 256}, ST_OK, {2, "BB", 255}},
      {&Gate::tsv_keyprev, {2, "CC"}, ST_KEYDIFF, {2, "BB ", 3}},
      {&Gate::tsv_keyprev, {4, "X", 7}, ST_OTHERKEY, {2, "DD", 1}},
      {&Gate::tsv_keyprev, {2, "BB", 255}, ST_NOKEY, {2, "BB", 255}},

      {&Gate::tsv_keyskip, {2, "BB", 1}, ST_OK, {2, "BB ", 3}},
      {&Gate::tsv_keyskip, {2, "DD"}, ST_OTHERKEY, {4, "X", 7}},
      {&Gate::tsv_keyback, {2, "BB ", 9}, ST_OK, {2, "BB", 256}},
      {&Gate::tsv_keyback, {2, "BB", 256}, ST_NOKEY, {2, "BB", 256}},
  });
}

TEST_F(KeyServices, ADeleteReturnsTheKeyThatFollows) {
  expect({
      {&Gate::tsv_delkey, {2, "BB", 9}, ST_NOMATCH, {2, "BB", 9}},
      {&Gate::tsv_delkey, {4, "X", 9}, ST_NOMATCH, {4, "X", 9}},
      {&Gate::tsv_delkey, {6, "X", 7}, ST_NOMATCH, {6, "X", 7}},
      {&Gate::tsv_delkey, {2, "BB", 256}, ST_OK, {2, "BB ", 3}},
      {&Gate::tsv_delkey, {2, "DD", 1}, ST_OK, {4, "X", 7}},
      {&Gate::tsv_delkey, {4, "YYYY", 8}, ST_NOKEY, {4, "YYYY", 8}},
      {&Gate::tsv_lastkey, {4}, ST_OK, {4, "X", 7}},
  });
}

TEST_F(KeyServices, BadAndRepeatedKeysAreNotAdded) {
  for (const KeyEntry& key : {KeyEntry{1, "A", 0}, {0, "A", 1}, {6, "A", 1}, {1, "ABCDE", 1}}) {
    EXPECT_EQ(gate.tsv_addkey(1, key), ST_BADARG);
  }
  EXPECT_EQ(gate.tsv_addkey(1, {2, "BB", 255}), ST_DUPKEY);
  EXPECT_EQ(gate.tsv_addkey(1, {4, "X", 99}), ST_DUPKEY);
}

TEST(KeyText, IsStoredPaddedWithItsLengthEvenWhenThatLooksLikeABlank) {
  Home home;
  ServedStation station(home);
  station.create("T.DAT", 32, {{32, key_type::compressed, true}});
  ASSERT_EQ(station.open({{"T.DAT", file_mode::keyed_pair}}), ST_OK);
  station.add(padded("A", 32));
  station.add("A");

  const auto keys = keys_of(read_keyed_pair(home.path("C/QTA/T.DAT")));
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].stored, padded("A", 32) + std::string("\x01\0\0\0\xA0", 5));
  EXPECT_EQ(keys[1].stored, padded("A", 32) + std::string("\x20\0\0\0\x80", 5));
  KeyEntry key;
  EXPECT_EQ(station.gate.tsv_lastkey(1, key), ST_OK);
  EXPECT_EQ(key.text, padded("A", 32));
}

}  // namespace
}  // namespace qta::test
