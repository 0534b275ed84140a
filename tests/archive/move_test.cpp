/*
 * Runs run_move on the fixture's fixed drives and diskettes and checks its exit code, its messages
 * and the files on both sides. The constructor lays out the source files and a list with two
 * groups, from which the tests choose by arguments. The main rule under test is that no source
 * file goes before its copy is complete.
 */
#include "office.h"

namespace qta::archive {
namespace {

class Move : public Office {
 protected:
  Move() {
    home.write("C/OLD/ARCUST.D01", "customers");
    home.write("C/OLD/ARCUST.D02", "another company");
    home.write("C/OLD/SIHIST.K01", noise(300'000));
    home.write("C/QTA/ARCH.LST", "@AR\nARCUST.D%0\n!ARTEMP.*\n@SI\nARCUST.D%0\nSIHI%1.K%0 history\n");
  }

  test::TestStation station{home};
};

TEST_F(Move, CopiesTheGroupsOfAListWithTimesAndAttributes) {
  shell("touch -d '1991-02-03 04:05:06' C/OLD/ARCUST.D01");
  const Attributes attributes = attribute::read_only | attribute::archive;
  ASSERT_EQ(station.files().set_attributes("\\OLD\\ARCUST.D01", attributes), DosError::none);
  const Outcome copy =
      run(run_move, "C:\\OLD\\*.* D:\\NEW\\*.*  /M /F @C:\\QTA\\ARCH.LST AR/01,??,?? SI/01,??,??");
  EXPECT_EQ(copy.code, 0) << copy.errors;
  EXPECT_EQ(copy.output, "C:\\OLD\\ARCUST.D01\nC:\\OLD\\SIHIST.K01\n");
  EXPECT_TRUE(home.read("D/NEW/SIHIST.K01") == noise(300'000));
  const DirectoryEntry entry = *station.files().describe("D:\\NEW\\ARCUST.D01");
  EXPECT_EQ(entry.attributes, attributes);
  EXPECT_EQ(entry.modified, (DateTime{1991, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(home.exists("C/OLD/ARCUST.D01"));
}

TEST_F(Move, CopiesNothingWhenARequiredFileIsMissing) {
  // ARCUST.D02 exists, but SIHIST.K02 does not, and the search comes before the first copy. The
  // message quotes the list's line with its placeholders unfilled.
  const Outcome copy = run(run_move, "C:\\ D:\\ /D /F @QTA\\ARCH.LST OLD\\AR/02 \\OLD\\SI/02,ST");
  EXPECT_EQ(copy.code, 2);
  EXPECT_EQ(copy.errors, "\nFile SIHI%1.K%0 history not found for copy\n");
  EXPECT_FALSE(home.exists("D/ARCUST.D02"));
}

TEST_F(Move, RefusesCopiesThatWouldLoseAFile) {
  home.configure("drive E = C/OLD");
  home.write("C/OLD/SUB/SIHIST.K01", "its namesake");
  // The first two would copy files onto themselves, since E: is another name for C:\OLD, and /D
  // would then delete them. The third would give two files the same name, SIHIST.K01, in D:\.
  for (const char* command_line : {"C:\\OLD C:\\OLD\\*.* /D", "C:\\OLD E:\\ /D", "C:\\OLD D:\\ /S /D"}) {
    const Outcome move = run(run_move, command_line);
    EXPECT_EQ(move.code, 4) << command_line;
    EXPECT_EQ(move.output, "") << command_line;
  }
  EXPECT_EQ(home.read("C/OLD/ARCUST.D01"), "customers");
}

TEST_F(Move, LosesNoFileWhereverAWriteFails) {
  for (int nth = 1;; ++nth) {
    home.write("C/OLD/ARCUST.D01", "customers");
    home.write("C/OLD/ARCUST.D02", "another company");
    shell("rm -f D/*");
    test::TestStation failing(home);
    failing.faults().fail_write(nth);
    const Outcome move = run_in(failing, run_move, "C:\\OLD\\AR*.* D: /D");
    ASSERT_EQ(move.code, failing.faults().struck() ? 4 : 0) << nth;
    // Once the first source is gone, both copies must be whole: deleting starts after the last
    // copy is made.
    if (!home.exists("C/OLD/ARCUST.D01")) {
      EXPECT_EQ(home.read("D/ARCUST.D01") + home.read("D/ARCUST.D02"), "customersanother company") << nth;
    }
    if (move.code == 0) break;
  }
  EXPECT_FALSE(home.exists("C/OLD/ARCUST.D02"));
}

TEST_F(Move, StopsAtAFullDisketteOrAFullRoot) {
  format("B: /160");
  EXPECT_EQ(run(run_move, "C:\\OLD B: /D").errors, "\nDrive B: is out of disk space\n");
  EXPECT_TRUE(home.exists("C/OLD/ARCUST.D01"));
  // Empty files take up directory entries but no clusters, so here the root runs out and not the
  // space.
  for (int number = 0; number < 64; ++number) home.write("C/MANY/F" + std::to_string(number), "");
  EXPECT_EQ(run(run_move, "C:\\MANY B:").errors, "\nRoot directory full on drive B:\n");
  expect_sound("b.img");
}

TEST_F(Move, FormatsTheDestinationAtThePromptAndStartsAgain) {
  // The blank disk goes in just before an answer is read. The first f is refused because
  // formatting is not offered while the drive is not ready; after r the disk is found but cannot
  // be read, and the choice appears.
  const Hand insert_blank = [&](const std::string&) { home.write("a.img", ""); };
  const Outcome move = run(run_move, "C:\\OLD A:\\SAFE /M /D", "f\nr\nff\nf\n", insert_blank);
  EXPECT_EQ(move.code, 0) << move.errors;
  EXPECT_THAT(move.output,
              HasSubstr("\r\nDrive not ready reading drive A\r\n\r(R)etry, (A)bort?  \b\r(R)etry"));
  EXPECT_THAT(move.output,
              HasSubstr("\r\nGeneral failure reading drive A\r\n\r(F)ormat disk, (R)etry, (A)bort?"));
  EXPECT_EQ(home.read("a.img").size(), 1440U * 1024);
  EXPECT_EQ(read_from("a.img", "SAFE/ARCUST.D01"), "customers");
  EXPECT_FALSE(home.exists("C/OLD/ARCUST.D01"));
  expect_sound("a.img");
}

}  // namespace
}  // namespace qta::archive
