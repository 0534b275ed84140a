/*
 * Holds the files that the engine writes against byte images written out by hand, and feeds it
 * images that another writer might have made. Further tests cover the bytes on which locks lie and
 * the error for each kind of broken header. Numbers in the images stand low byte first, so 6400 is
 * 100.
 */
#include "engine_station.h"

namespace qta::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Bytes from pairs of hexadecimal digits; blanks between them do not count.
std::string hex(std::string digits) {
  // The digits must come in pairs; stoi throws on anything that does not begin as a hexadecimal
  // number.
  std::erase(digits, ' ');
  std::string bytes;
  for (std::size_t place = 0; place < digits.size(); place += 2) {
    bytes += static_cast<char>(std::stoi(digits.substr(place, 2), nullptr, 16));
  }
  return bytes;
}

std::string filled_up(std::string bytes, std::size_t size) {
  // Would also cut, so `bytes` must not be longer than `size`.
  bytes.resize(size, '\0');
  return bytes;
}

TEST(FileFormat, ADataFileGrowsByItsStepAndMarksTheSlotsAhead) {
  Home home;
  EngineStation station(home);
  ASSERT_EQ(station.kfcreatedat(data_file, "T.DAT", 100, 1024, exclusive), KE_OK);
  // 6400 is the record length of 100, and 0004 the step of 1024. The header takes the room of two
  // records, so the file ends at byte C7, which is 199.
  EXPECT_EQ(home.read(data_path), filled_up(hex("6100 0000 6400 0004 0200 0000 00000000 00 00 01 00"
                                                "00000000 00000000 C7000000 C7000000"),
                                            200));

  EXPECT_EQ(station.kfnewrec(data_file), 200u);
  // The file has grown to 1024, 824 bytes past the header. 0xFF stands at the start of each slot
  // from 200 to 1000, the one just given out included, and on the very last byte.
  std::string room(824, '\0');
  for (std::size_t slot = 0; slot < room.size(); slot += 100) room[slot] = '\xFF';
  room.back() = '\xFF';
  EXPECT_EQ(home.read(data_path).substr(200), room);
  // From offset 20: one record, no free slot, the last byte in use (12B is 299) and the last byte
  // of the file (3FF is 1023).
  EXPECT_EQ(home.read(data_path).substr(20, 16), hex("01000000 00000000 2B010000 FF030000"));

  while (station.kfnewrec(data_file) < 1000) continue;
  ASSERT_EQ(station.kfdelrec(data_file, 300), KE_OK);
  ASSERT_EQ(station.kfdelrec(data_file, 500), KE_OK);
  const std::string bytes = home.read(data_path);
  EXPECT_EQ(bytes.size(), 2048u);
  // Nine records from 200 to 1000 less two make 7. The slot at 1000 ends at 44B, or 1099, past the
  // first 1024, so the file grew by another step. The free slots form a chain, latest first: the
  // header names 500 (1F4), and slot 500 names 300 (12C).
  EXPECT_EQ(bytes.substr(20, 16), hex("07000000 F4010000 4B040000 FF070000"));
  EXPECT_EQ(bytes.substr(500, 5), hex("FF 2C010000"));
}

TEST(FileFormat, AnIndexHasAHeaderForEachMemberAndCompressedLeaves) {
  Home home;
  EngineStation station(home, 4);
  ASSERT_EQ(station.kfcreateidx(index_file, "T.KAT", {6, 12, false}, 1, 0, exclusive), KE_OK);
  ASSERT_EQ(station.kfcreatemem(index_file, {7, 4, true}, 1), KE_OK);
  // Added out of order, but the leaf must hold them sorted.
  for (const char* key : {"ABCXYZ", "AB    ", "ABCX  "})
    ASSERT_EQ(station.kfaddkey(index_file, key, 0x0180), KE_OK);
  for (const FilePosition position : {0x0200, 0x0180})
    ASSERT_EQ(station.kfaddkey(index_file + 1, "XYZ", position), KE_OK);

  const std::string headers =
      hex("6100 0002 0000 0000 0200 0100 00000000 00 0C 00 00 00000000 00000000 FF050000 FF050000 00000000"
          "00020000 00000000 0000 E401 F201 2900 2900 0600 0100 0000"
          "6100 0002 0000 FFFF FFFF 0100 00000000 00 04 01 00 00000000 00000000 FFFFFFFF FFFFFFFF 00000000"
          "00040000 00000000 0000 E801 F201 3E00 2900 0700 FFFF 0100");
  // After each position come the number of leading characters shared with the key before and the
  // number of trailing blanks left out. "ABCX  " after "AB    " becomes 02 02 and "CX".
  const std::string first_leaf = hex("00000000 00000000 0300 1800 01 00") + hex("80010000 00 04") + "AB" +
                                 hex("80010000 02 02") + "CX" + hex("80010000 04 00") + "YZ";
  // The position suffix stands high byte first, so that comparing bytes puts 0180 before 0200. It
  // is stored whole: the second key counts 3 shared characters though five bytes agree.
  const std::string second_leaf =
      hex("00000000 00000000 0200 0D00 01 01 00") + "XYZ" + hex("00000180 03 00000200");
  EXPECT_EQ(home.read(index_path),
            filled_up(headers, 512) +
                filled_up(filled_up(first_leaf, 14 + 484) + std::string(6, '\xFF'), 512) +
                filled_up(filled_up(second_leaf, 14 + 488) + std::string(7, '\xFF'), 512));
}

// Small nodes, a full leaf, counts below what they could be, rubbish in what is unused.
TEST(FileFormat, AnotherWritersIndexWorks) {
  // Five entries of 4 + 2 + 12 bytes make 90, or 5A, with the blanks written out and both counts
  // 0. The header allows 94 (5E), so another such entry does not fit.
  std::string leaf = hex("00000000 00000000 0500 5A00 01 00");
  for (const char* key : {"AAA1        ", "AAA3        ", "AAA5        ", "AAA7        ", "AAA9        "}) {
    leaf += hex("80000000 00 00") + key;
  }
  leaf += "????" + std::string(12, '\xFF') + "????????";
  const std::string header =
      hex("6100 8000 3412 0000 0100 0100 ABABABAB 00 0C 00 AB 00000000 00000000 FF000000 FF000000 ABABABAB"
          "80000000 00000000 ABAB 5E00 7200 0600 0600 0C00 0000 0000");
  Home home;
  home.write(index_path, header + std::string(64, '?') + leaf);
  // The image itself must be sound before the engine's work on it is judged.
  ASSERT_THAT(index_faults(home.read(index_path)), IsEmpty());

  // Started for nodes of 512 bytes, yet it must keep to the 128 that the header names.
  EngineStation station(home, 4);
  station.open_index();
  for (const char* key : {"AAA4", "AAA2", "AAA6"})
    ASSERT_EQ(station.kfaddkey(index_file, padded(key, 12), 256), KE_OK);
  ASSERT_EQ(station.kfdelkey(index_file, padded("AAA1", 12), 128), KE_OK);
  std::string letters;
  for (const std::string& key : station.keys_upwards()) letters += trimmed(key);
  EXPECT_EQ(letters, "AAA2AAA3AAA4AAA5AAA6AAA7AAA9");
  EXPECT_THAT(index_faults(home.read(index_path)), IsEmpty());
  // Bytes that the engine has no use for must come through its writes unchanged.
  EXPECT_EQ(home.read(index_path).substr(12, 4), hex("ABABABAB"));
}

TEST(FileFormat, LocksLieOnTheAgreedBytes) {
  Home home;
  EngineStation station(home);
  ASSERT_EQ(station.kfcreatedat(data_file, "T.DAT", 100, 0, shared), KE_OK);
  station.create_index(wide_key);
  ASSERT_EQ(station.kfaddkey(index_file, numbered_key(1), station.kfnewrec(data_file)), KE_OK);

  const FileHandle data = *station.files().open("T.DAT", {Access::read_write});
  const FileHandle index = *station.files().open("T.KAT", {Access::read_write});
  // The engine has the file open in shared mode and holds this byte, so a second handle is refused
  // it.
  EXPECT_EQ(data->lock(0x08000002, 1), DosError::lock_violation);
  ASSERT_EQ(data->lock(0x08000000, 1), DosError::none);
  ASSERT_EQ(index->lock(0x08000001, 1), DosError::none);

  const auto start = station.clock().microseconds();
  // With byte 0x08000000 taken, the engine must give up after five seconds on the station's clock
  // and not wait for ever.
  EXPECT_EQ(station.kfnewrec(data_file), 0u);
  EXPECT_EQ(station.last_error(), KE_LOCKREC);
  EXPECT_NEAR(static_cast<double>(station.clock().microseconds() - start), 5e6, 1e5);
  EXPECT_EQ(station.kfaddkey(index_file, numbered_key(2), 200), KE_LOCKNODE);
  // Reading goes on while the lock is held, and the refused key was not added.
  EXPECT_THAT(station.keys_upwards(), ElementsAre(numbered_key(1)));
}

TEST(FileFormat, AHeaderThatBreaksTheFormatIsRefused) {
  struct Case {
    std::size_t offset;
    std::uint8_t value;
    KeyedError error;
  };
  // Each case changes one header byte. Offset 3 with 4 turns the node size 0080 into 0480, or
  // 1152, more than the single page for which this engine was started.
  const Case cases[] = {{10, 3, KE_FILETYPE}, {3, 4, KE_NODESIZE},   {0, 96, KE_STAMP},  {58, 65, KE_KEYLEN},
                        {16, 99, KE_DAMAGED}, {60, 32, KE_MEMBER},   {62, 1, KE_MEMBER}, {16, 1, KE_INUPDATE},
                        {17, 2, KE_KEYTYPE},  {17, 3, KE_KEYTYPE},   {58, 0, KE_KEYLEN}, {54, 9, KE_DAMAGED},
                        {2, 0, KE_DAMAGED},   {50, 120, KE_DAMAGED}, {60, 9, KE_DAMAGED}};
  Home home;
  EngineStation station(home);
  station.create_index(wide_key);
  // The bytes are rewritten from outside, so the index must not be open. A refused open leaves the
  // file number free for the next case.
  ASSERT_EQ(station.kfclose(index_file), KE_OK);
  const std::string sound = home.read(index_path);
  for (const Case& damage : cases) {
    home.write(index_path, sound);
    patch<std::uint8_t>(home, index_path, damage.offset, damage.value);
    EXPECT_EQ(station.kfopen(index_file, "T.KAT", exclusive), damage.error) << "offset " << damage.offset;
  }
}

}  // namespace
}  // namespace qta::test
