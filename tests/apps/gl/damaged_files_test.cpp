// Damage that opening a file cannot see, met where the programs read: the menu's opening of the company, and
// a query of the ledger. Each is named as damage of its file, with the advice to restore it.

#include <cstring>

#include "tests/apps/gl/ledger_test.h"

namespace qta::test {
namespace {

// Copies the bytes out with memcpy because a field in these headers may lie at an offset that does
// not suit Value's alignment. The offset is not checked, so offset plus the size of Value must
// stay within the string.
template <class Value>
Value field(const std::string& bytes, std::size_t offset) {
  Value value{};
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// Writes over as many bytes as Value has and leaves the length of the string alone. Callers with a
// plain number name the type, so that the field's width does not hang on the literal.
template <class Value>
void set_field(std::string& bytes, std::size_t offset, Value value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

constexpr std::size_t node_size_field = 2;
constexpr std::size_t record_length_field = 4;
// This offset is read from data files and indexes alike; the root and the key length are read from
// indexes alone, the record length from data files.
constexpr std::size_t logical_end_field = 28;
constexpr std::size_t root_field = 40;
constexpr std::size_t key_length_field = 58;
constexpr std::size_t node_header_size = 14;

// The places of the pointers in front of the entries of a node whose keys are compressed at both ends.
std::vector<std::size_t> pointer_places(const std::string& index, std::uint32_t node) {
  const std::size_t key_length = field<std::uint16_t>(index, key_length_field);
  std::vector<std::size_t> places;
  std::size_t place = node + node_header_size;
  for (int entry = 0; entry < field<std::uint16_t>(index, node + 8); ++entry) {
    places.push_back(place);
    // The counts go through uint8_t because a plain char may be signed, and a count above 127
    // would then move the place the wrong way.
    const auto leading = static_cast<std::uint8_t>(index[place + 4]);
    const auto trailing = static_cast<std::uint8_t>(index[place + 5]);
    // An entry is a pointer of four bytes, the two counts, and the key bytes that were not
    // compressed away. With a key length of 12, 3 leading and 4 trailing, the next entry is 6 + 12
    // - 3 - 4 = 11 bytes on.
    place += 6 + key_length - leading - trailing;
  }
  return places;
}

// Changes the entries of the root node alone. Keys and counts keep their bytes, so the node can
// still be walked and just the pointers are wrong.
void point_every_key_at(std::string& index, std::uint32_t position) {
  for (const std::size_t place : pointer_places(index, field<std::uint32_t>(index, root_field))) {
    set_field(index, place, position);
  }
}

struct Damage {
  const char* what;
  const char* file;  // from C:\QTA
  // Changes bytes in place. data_file is the undamaged data file of the pair, from which damage to
  // an index takes its figures.
  std::function<void(std::string& bytes, const std::string& data_file)> harm;
};

const Damage company_damages[] = {
    {"the data file cut short", "COMP.D@@", [](std::string& data, const std::string&) { data.resize(760); }},
    {"the index cut short", "COMP.K@@", [](std::string& index, const std::string&) { index.resize(512); }},
    {"the root between two nodes", "COMP.K@@",
     [](std::string& index, const std::string&) { set_field<std::uint32_t>(index, root_field, 513); }},
    {"the keys pointing beyond the data file", "COMP.K@@",
     [](std::string& index, const std::string& data) {
       // The position is a thousand record lengths, so with records of 128 bytes each key points
       // at 128000.
       point_every_key_at(index, field<std::uint16_t>(data, record_length_field) * 1000u);
     }},
};

const Damage ledger_damages[] = {
    {"the data file cut short", "01GLDATA/GL01MST.D01",
     [](std::string& data, const std::string&) {
       data.resize(field<std::uint16_t>(data, record_length_field) * 3u);
     }},
    {"the root beyond the file's end", "01GLDATA/GL01MST.K01",
     [](std::string& index, const std::string&) {
       // With a logical end of 2047 the root becomes 2048 + 4096 = 6144: a multiple of 512, unlike
       // the 513 above, but past the end.
       set_field<std::uint32_t>(index, root_field,
                                field<std::uint32_t>(index, logical_end_field) + 1 + 512 * 8);
     }},
    {"the keys pointing beyond the data file", "01GLDATA/GL01MST.K01",
     [](std::string& index, const std::string& data) {
       point_every_key_at(index, field<std::uint32_t>(data, logical_end_field) + 1);
     }},
};

using DamagedFilesTest = LedgerTest;

// What a file's own bytes lack is never told as a missing record or a system error.
void harm(const Home& home, const Damage& damage) {
  const std::string path = std::string("C/QTA/") + damage.file;
  std::string data_path = path;
  // The third character from the end tells index from data file, so GL01MST.K01 leads to
  // GL01MST.D01, and the path of a data file stays as it is.
  data_path[data_path.size() - 3] = 'D';
  std::string bytes = home.read(path);
  damage.harm(bytes, home.read(data_path));
  home.write(path, bytes);
}

TEST_F(DamagedFilesTest, TheMenuNamesADamagedCompanyFile) {
  for (const Damage& damage : company_damages) {
    SCOPED_TRACE(damage.what);
    // Must be read before the harm is done, since the script writes it back while the message is
    // still on the screen. The same sign-on then succeeds, and the next damage starts from a whole
    // file.
    const std::string sound = home.read(std::string("C/QTA/") + damage.file);
    harm(home, damage);
    script()
        .see("Date....:")
        .type("{Enter}")
        .see("Company ID")
        .type("01{Enter}")
        .see("QTA Company File is damaged.  Restore it from your backup.")
        .not_see("Cannot find")
        .not_see("SYSTEM ERROR")
        .then([&] { home.write(std::string("C/QTA/") + damage.file, sound); })
        .type("{Enter}");
    sign_off(script().see("Company ID").type("01{Enter}").see("QTA Main Menu"));
    run();
  }
}

// The function itself still starts with the damaged file; the message is expected once an account
// is asked for. The file is put back before the message is answered, so that the way out meets no
// damage.
TEST_F(DamagedFilesTest, AQueryNamesADamagedLedgerFile) {
  for (const Damage& damage : ledger_damages) {
    SCOPED_TRACE(damage.what);
    const std::string sound = home.read(std::string("C/QTA/") + damage.file);
    harm(home, damage);
    start("Q")
        .type("C62000{Enter}")
        .see("General Ledger Master File for 01 is damaged.")
        .see("Restore it from your")
        .not_see("SYSTEM ERROR")
        .then([&] { home.write(std::string("C/QTA/") + damage.file, sound); })
        .type("{Enter}");
    finish(script());
    run();
  }
}

}  // namespace
}  // namespace qta::test
