/*
 * Exercises the driver's file services on the directories that stand for drives C and D, and the
 * file picker on a small grid of names. Results are mostly DOS error numbers, such as 2 for a
 * missing file, 3 for a missing path, 5 for access denied and 21 for a drive that is not ready,
 * beside negative codes of the services' own. Tests that need an answer from the user put the keys
 * into the script first and then call the service inside converse.
 */
#include "driver/file_picker.h"
#include "driver_fixture.h"

namespace qta::test {
namespace {

class FileServices : public DriverFixture {
 protected:
  // The image does not exist, so drive A is known to the station but not ready.
  FileServices() : DriverFixtureOn({"diskette A 1.44 = missing.img"}) {}
};

TEST_F(FileServices, CreateRenameFindAndDelete) {
  home.write("C/QTA/OLD.DAT", "content");
  EXPECT_EQ(driver->dsv_create("old.dat"), 0);
  EXPECT_EQ(driver->dsv_rename("OLD.DAT", "NEW.DAT"), 0);
  // dsv_create emptied the old file before it was renamed.
  EXPECT_EQ(home.read("C/QTA/NEW.DAT"), "");
  EXPECT_EQ(driver->dsv_exists("N*.*"), 0);
  EXPECT_EQ(driver->dsv_exists("\\QTA"), 0);
  EXPECT_EQ(driver->dsv_exists("NOWHERE\\NEW.DAT"), 3);
  // Names may fill 64 characters, blanks included; 65 give 87, an invalid parameter, and the file
  // is still there for the next call.
  EXPECT_EQ(driver->dsv_delete(padded("NEW.DAT", 65)), 87);
  EXPECT_EQ(driver->dsv_delete(padded("NEW.DAT", 64)), 0);
  EXPECT_EQ(driver->dsv_delete("NEW.DAT"), 2);
  EXPECT_EQ(driver->dsv_exists("NEW.DAT"), 18);
}

TEST_F(FileServices, CopyAReadOnlyFileButNoneOntoItself) {
  // The text is made of its own positions, so a block that is lost, repeated or misplaced in the
  // copy would show.
  std::string content;
  while (content.size() < 150'000) content += std::to_string(content.size());
  home.write("C/QTA/A.DAT", content);
  // Both names lead to the same file, in spite of case and the way through the parent directory.
  EXPECT_EQ(driver->dsv_copyfile("A.DAT", "c:\\qta\\..\\qta\\a.dat"), 5);
  ASSERT_EQ(station.files().set_attributes("A.DAT", attribute::read_only), DosError::none);
  EXPECT_EQ(driver->dsv_copyfile("A.DAT", "D:\\B.DAT"), 0);
  EXPECT_EQ(driver->dsv_copyfile("NONE.DAT", "D:\\B.DAT"), 2);
  // The failed copy from NONE.DAT must have left the earlier target whole.
  EXPECT_TRUE(home.read("D/B.DAT") == content);
}

TEST_F(FileServices, ReportEveryFailureOfACopy) {
  home.write("C/QTA/A.DAT", std::string(100'000, 'x'));
  // Fails the first write, then the second and so on, until a copy needs fewer writes than nth and
  // the fault is not met. That copy ends the loop before its result is compared.
  for (int nth = 1;; ++nth) {
    station.faults().fail_write(nth);
    const int result = driver->dsv_copyfile("A.DAT", "B.DAT");
    if (!station.faults().struck()) break;
    EXPECT_EQ(result, nth == 1 ? error_number(DosError::disk_full) : 126) << nth;
  }
}

TEST_F(FileServices, MakeAPathAndMoveIntoIt) {
  EXPECT_EQ(driver->dsv_makepath("D:\\ONE\\TWO\\THREE\\"), 0);
  // The path exists now, with or without the closing backslash.
  EXPECT_EQ(driver->dsv_makepath("D:\\ONE\\TWO\\THREE"), 5);
  EXPECT_EQ(driver->dsv_setdir("D:\\ONE\\TWO\\THREE"), 0);
  std::string path(64, '.');
  EXPECT_EQ(driver->dsv_getdir(std::span(path).first(63)), -1);
  EXPECT_EQ(driver->dsv_getdir(path), 0);
  // The path takes 16 characters and one blank ends it; the rest of the target is not touched.
  EXPECT_EQ(path.substr(0, 19), "D:\\ONE\\TWO\\THREE ..");
  EXPECT_EQ(driver->dsv_setdir("D:\\NONE"), 3);
}

// Counts are rounded up, so one byte makes one unit of 512. 65536 bytes are 32768 units of 2, but
// in units of 1 the count is too large and gives -2. Units of 3 and 0 are refused even for a
// single byte.
TEST_F(FileServices, CountAFileInUnits) {
  home.write("C/QTA/BIG.DAT", std::string(65536, 'x'));
  home.write("C/QTA/SMALL.DAT", "x");
  const struct {
    const char* name;
    int unit, status, count;
  } cases[] = {{"SMALL.DAT", 512, 0, 1}, {"BIG.DAT", 2, 0, 32768}, {"BIG.DAT", 1, -2, 0},
               {"SMALL.DAT", 3, -2, 0},  {"SMALL.DAT", 0, -2, 0},  {"NONE", 1, -1, 0},
               {"\\QTA", 1, -3, 0}};
  for (const auto& [name, unit, status, count] : cases) {
    const FileSize size = driver->dsv_filesize(name, unit);
    EXPECT_EQ(std::pair(size.status, size.count), std::pair(status, count)) << name << ' ' << unit;
  }
}

TEST_F(FileServices, DescribeDrives) {
  const std::pair<const char*, int> types[] = {{"a", 4}, {"C", -2}, {"Q", -3}, {"1", -1}, {"", -1}};
  for (auto [letter, type] : types) EXPECT_EQ(driver->dsv_drivetype(letter), type) << letter;
  station.faults().report_space({10, 2048});
  EXPECT_EQ(driver->dsv_diskfree(0).free_clusters, 10);
  EXPECT_EQ(driver->dsv_diskfree(4).bytes_per_cluster, 2048);
  // Drives count from 1 for A, with 0 for the current one. So 4 above is D, 17 is the absent Q and
  // 27 lies beyond Z.
  for (int drive : {-1, 17, 27}) EXPECT_EQ(driver->dsv_diskfree(drive).status, -1) << drive;
}

TEST_F(FileServices, AskOnTheBottomRowOncePerServiceAfterEscape) {
  const std::string question = "Drive not ready.  Press 'RETURN' to try again, otherwise press 'ESC':";
  station.console().write(24, 0, "function keys", 0x07);
  station.script().then([&] { EXPECT_EQ(station.row(24), blanks(5) + question); });
  // The x is ignored, Enter tries again and Esc gives up. dsv_makepath has three directories to
  // make but does not ask again after Esc; the last question belongs to dsv_exists.
  station.script().type("x{Enter}").see(question).type("{Esc}").see(question).type("{Esc}");
  converse([&] {
    EXPECT_EQ(driver->dsv_makepath("A:\\ONE\\TWO\\THREE"), 21);
    EXPECT_EQ(driver->dsv_exists("A:FILE"), 21);
  });
  // What stood on the row before the question is put back.
  EXPECT_EQ(station.row(24), "function keys");
}

TEST_F(FileServices, CheckADirectoryAgainstTheListFile) {
  // A group starts at its @ line. %0 and %1 stand for the values after the slash, so GL/01,00
  // looks for MAST.D01 and TRAN.00?. A line with an exclamation mark need not be matched: no TEMP
  // file exists, yet that group gives 0.
  home.write("C/QTA/ARCH.LST", "@GL\r\nMAST.D%0\r\nTRAN.%1?\r\n!TEMP.*\r\n@SPARE\r\n!MAST.D01\r\n@EMPTY\r\n");
  for (const char* name : {"MAST.D01", "TRAN.00A", "SUB/MAST.D02", "SUB/TRAN.00A"}) {
    home.write(std::string("D/DATA/") + name, "");
  }
  // 9 means that some files were found and 10 that none were, taken over all groups together:
  // GL/01,00 is complete and GL/03,77 finds nothing, which makes 9. SPARE gives 10 although
  // MAST.D01 exists, since its line does not count.
  const std::pair<const char*, int> cases[] = {
      {"gl/01,00", 0}, {"GL/01,77", 9}, {"GL/02,77", 10}, {"SUB\\GL/02,00", 0}, {"\\DATA\\SUB\\GL/02,00", 0},
      {"SPARE", 10},   {"AR/01", 4},    {"EMPTY", 5},     {"D:GL/01,00", 6},    {"GL/01,00 GL/03,77", 9}};
  for (auto [groups, result] : cases) {
    EXPECT_EQ(driver->dsv_listcheck("D:\\DATA\\  ", "C:\\QTA\\ARCH.LST ", groups), result) << groups;
  }
  EXPECT_EQ(driver->dsv_listcheck("D:\\DATA", "NONE.LST", "GL"), 1);
}

TEST(FilePickEntry, IsWhatTheWildcardsStandFor) {
  const std::array<const char*, 3> cases[] = {{"*.*", "A.DAT", "A.DAT"},
                                              {"*.RPT", "JAN.RPT", "JAN"},
                                              {"GL?X*.D??", "GL1XYZ.D01", "1YZ.01"},
                                              {"COMP.*", "COMP.D01", "D01"},
                                              {"*.*", "README", "README"}};
  for (auto [pattern, name, entry] : cases) EXPECT_EQ(driver::wildcard_part(pattern, name), entry);
}

// Pages of two rows of three:  A B C | G H
//                              D E F |
class FilePick : public DriverFixture {
 protected:
  FilePick() {
    for (char name = 'A'; name <= 'H'; ++name) home.write(std::string("D/") + name + ".RPT", "12Title");
  }

  // Types the keys into the picker and returns its result; the entry is left in chosen.
  int pick(const std::string& keys) {
    int result = 0;
    station.script().type(keys);
    converse([&] { result = driver->dsv_filepick(request, chosen); });
    return result;
  }

  FilePickRequest request{
      .pattern = "D:\\*.RPT", .title = "Files", .row = 5, .column = 10, .height = 4, .width = 36};
  std::string chosen = "...";
};

// Left and Right run through the page and wrap at its ends, as a blank and Tab do going forward.
// Down goes from the foot of a column to the top of the next: A, D, B. Up from B wraps to E. PgUp
// and PgDn stay put at the first and last page.
TEST_F(FilePick, MovesThroughTheGridAndItsPages) {
  const std::pair<std::string, const char*> cases[] = {{"", "A  "},
                                                       {"{Left}", "F  "},
                                                       {" {Tab}{Right}", "D  "},
                                                       {"{End}{Right}", "A  "},
                                                       {"{Right}{Up}", "E  "},
                                                       {"{Down*2}", "B  "},
                                                       {"{End}{Down}", "A  "},
                                                       {"{PgUp}{PgDn*2}", "G  "},
                                                       {"{Ctrl-PgDn}{Down}", "H  "},
                                                       {"{PgDn}{Down*2}{Up}", "G  "},
                                                       {"{PgDn}{Ctrl-PgUp}", "A  "}};
  for (const auto& [keys, entry] : cases) {
    EXPECT_EQ(pick(keys + "{Enter}"), 0);
    EXPECT_EQ(chosen, entry) << keys;
  }
  EXPECT_EQ(pick("{Esc}"), 201);
  EXPECT_EQ(station.row(5), "");
}

TEST_F(FilePick, ShowsDescriptionsAndWhichFilesAreStillBeingWritten) {
  // Positions count from 1, so offset 3 skips the 12 in front of Title.
  request.description_offset = 3;
  request.description_length = 5;
  const auto held = station.files().open("D:\\B.RPT", {Access::read_write, Sharing::deny_all});
  station.script().see("A - Title").see("B - PRINT");
  // A line with its description does not fit into the three characters of chosen.
  EXPECT_EQ(pick("{Enter}"), -4);
  chosen = blanks(30);
  EXPECT_EQ(pick("{Down}{Enter}"), 0);
  EXPECT_EQ(chosen, "B - PRINT TO DISK IN PROGESS. ");
}

// These calls run outside converse, so they must return without waiting for a key. Row 21 with
// height 5 and column 41 with width 40 each pass the edge of the 25 by 80 screen by one.
TEST_F(FilePick, OpensNothingForARequestThatCannotBeMet) {
  const std::pair<FilePickRequest, int> cases[] = {{{"D:*.*", "Too wide a title", 0, 0, 5, 17}, -1},
                                                   {{"D:*.*", "", 21, 0, 5, 40}, -1},
                                                   {{"D:*.*", "", 0, 41, 5, 40}, -1},
                                                   {{"D:*.*", "", 0, 0, 2, 40}, -1},
                                                   {{"D:*.XYZ", "", 0, 0, 5, 40}, -2},
                                                   {{"D:*.*", "", 0, 0, 5, 15}, -3}};
  for (const auto& [faulty, result] : cases) EXPECT_EQ(driver->dsv_filepick(faulty, chosen), result);
}

}  // namespace
}  // namespace qta::test
