/*
 * Backs up directories of the test home to diskette images and to D:\BACKUP, restores them, and
 * compares the result with the original. A Hand given to run() is called with what the program
 * shows and changes the disks at its prompts, while the input string supplies keys. The last two
 * tests repeat one backup with the first, second, third write and so on disturbed, until a round
 * passes in which no fault strikes.
 */
#include "archive/backup_records.h"
#include "office.h"
#include "server/change_journal.h"

namespace qta::archive {
namespace {

using namespace std::string_literals;

class Backup : public Office {
 protected:
  bool marked_for_backup(std::string_view path) {
    return (station.files().describe(path)->attributes & attribute::archive) != 0;
  }

  // Loses C:\DATA, restores it, and compares it with what it was.
  void expect_restored(std::string_view drive, const Hand& hand = {}) {
    // Call this once in a test: with a directory named before already there, mv would put DATA
    // inside it and the comparison would fail. An ASSERT in here leaves only this helper, not the
    // test.
    ASSERT_EQ(shell("mv C/DATA before").code, 0);
    const Outcome restore = run(run_restore, std::string(drive) + " C:\\DATA\\ /S", "", hand);
    EXPECT_EQ(restore.code, 0) << restore.output << restore.errors;
    EXPECT_EQ(shell("diff -r before C/DATA").output, "");
  }

  test::TestStation station{home};
};

// Wherever it is started, the backup first settles the journal that names the files that it copies, and
// refuses plainly when that journal cannot be settled.
TEST_F(Backup, SettlesTheJournalOfTheFilesItCopiesOrRefuses) {
  home.write("C/QTA/DATA/X.DAT", "0123456789");
  {
    // A station that died between its change's record and the file.
    server::ChangeJournal journal(station.files(), station.clock(), "C:\\QTA\\QTA.JNL", "M", "B");
    const server::ChangeJournal::Hold hold(journal);
    ASSERT_EQ(journal.append({{.path = "C:\\QTA\\DATA\\X.DAT", .ranges = {{2, "AB"}}}}), DosError::none);
  }
  format("B: /360");
  test::TestStation elsewhere(home);
  ASSERT_EQ(elsewhere.files().change_directory("C:\\"), DosError::none);
  const Outcome backup =
      run_in(elsewhere, server::after_settling_journal<run_backup>, "C:\\QTA\\DATA B:", "", obedient());
  EXPECT_EQ(backup.code, 0) << backup.output << backup.errors;
  // The two bytes recorded for offset 2 went into the file before the copy: 23 became AB.
  EXPECT_EQ(home.read("C/QTA/DATA/X.DAT"), "01AB456789");

  std::string journal = home.read("C/QTA/QTA.JNL");
  journal[9] ^= 1;
  home.write("C/QTA/QTA.JNL", journal);
  test::TestStation refused(home);
  const Outcome refusal =
      run_in(refused, server::after_settling_journal<run_backup>, "C:\\QTA\\DATA B:", "", obedient());
  EXPECT_NE(refusal.code, 0);
  EXPECT_THAT(refusal.errors, testing::HasSubstr("C:\\QTA\\QTA.JNL is damaged"));
  EXPECT_THAT(refusal.errors, testing::HasSubstr("Nothing was copied"));
}

TEST_F(Backup, WritesTheIdentificationFileAndOneHeadedPiecePerFile) {
  // The eight characters at offset 355 are expected again in BACKUPID.@@@ at offset 51, after 7
  // and 44 other bytes.
  home.write("C/QTA/SYSCOMP.D@@", std::string(355, '\0') + "SESAME  " + std::string(37, '\0'));
  home.write("C/DATA/X.DAT", noise(500));
  home.write("C/DATA/SUB/X.DAT", "");
  format("B: /360");
  ASSERT_EQ(write_file(station.files(), "B:OLD", "old"), DosError::none);
  // names_on lists hidden files too, so OLD missing from the names below means that it was deleted
  // in spite of its attributes.
  ASSERT_EQ(station.files().set_attributes("B:OLD", attribute::hidden | attribute::read_only),
            DosError::none);

  const Outcome backup = run(run_backup, "C:\\DATA B: /S");
  EXPECT_EQ(backup.code, 0);
  EXPECT_EQ(backup.output,
            "Warning - all files in the B:\\ directory will be deleted\n"
            "If you do not want these files to be deleted, then press Ctrl-C\n\n"
            "Put backup disk 1 in drive B:\nPress any key when ready...\n\n"
            "C:\\DATA\\X.DAT\nC:\\DATA\\SUB\\X.DAT\n");
  // The pieces share one directory, so the second X.DAT gets a numbered name. Although it is empty
  // it still has a piece, or a restore could not bring it back.
  EXPECT_EQ(names_on("b.img"), "BACKUPID.@@@ X.DAT X.@01 ");
  // The s suffix matters: without it the literal would end at its first zero byte.
  EXPECT_EQ(read_from("b.img", "BACKUPID.@@@"),
            "\xFF\x01\0\xCA\x07\x0F\x06"s + std::string(44, '\0') + "SESAME  " + std::string(69, '\0'));
  // The heading takes 5 + 11 + 67 + 1 + 44 = 128 bytes, and the content follows at once.
  EXPECT_EQ(read_from("b.img", "X.DAT"), "\xFF\x01\0\0\0\\DATA\\X.DAT"s + std::string(67, '\0') + "\x0C" +
                                             std::string(44, '\0') + noise(500));
  expect_sound("b.img");
}

TEST_F(Backup, SpreadsOverDiskettesAndComesBackByteForByte) {
  home.write("C/DATA/A.DAT", noise(400'000, 1));
  // With 160,256 bytes of data space on a disk, as the 160K format has, this comes out exactly:
  // 478,720 bytes of content, four pieces with 128 bytes of heading each, and three identification
  // files of one 512-byte cluster each make 480,768, which is three disks. A change to either
  // file's size or to the heading upsets it.
  home.write("C/DATA/B.DAT", noise(78'720, 2));  // fills the third disk to its last byte
  home.write("C/DATA/BACKUPID.@@@", "not the disk's own");
  for (unsigned number = 0; number < 70; ++number)  // more than a root directory takes
    home.write("C/DATA/SUB/F" + std::to_string(number), noise(number, number));
  // The seconds are even because DOS file times count in steps of two.
  shell("touch -d '1991-02-03 04:05:06' C/DATA/A.DAT");

  const Outcome backup = run(run_backup, "C:\\DATA B: /S", "", obedient());
  ASSERT_EQ(backup.code, 0) << backup.errors;
  insert("disk1");
  EXPECT_EQ(station.files().space('B')->free_bytes(), 0);
  for (const char* disk : {"disk1", "disk2", "disk3", "disk4", "disk5"}) expect_sound(disk);
  expect_restored("B:", obedient());
  EXPECT_EQ(station.files().describe("\\DATA\\A.DAT")->modified, (DateTime{1991, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(marked_for_backup("\\DATA\\A.DAT"));
}

TEST_F(Backup, DoesNotClearADiskThatWasLeftInTheDrive) {
  home.write("C/DATA/A.DAT", noise(200'000));
  int prompts = 0;
  const Outcome backup = run(run_backup, "C:\\DATA B:", "", [&](const std::string& shown) {
    // The second prompt, which asks for the next disk, goes unheeded: disk 1 stays in and must be
    // recognised, not overwritten.
    if (++prompts != 2) obedient()(shown);
  });
  EXPECT_THAT(backup.output, HasSubstr("Backup disk 1 is in drive B:\n"));
  expect_restored("B:", obedient());
}

TEST_F(Backup, FormatsAtTheErrorPromptAndWritesThatDiskAgain) {
  home.write("C/DATA/A.DAT", noise(200'000, 1));
  home.write("C/DATA/B.DAT", noise(1000, 2));
  // The second disk is cut short, which shows only when the first piece is well under way.
  insert("disk2");
  // 20,000 bytes hold 39 whole sectors, enough for the FAT and the root directory but not for the
  // piece.
  home.write("b.img", home.read("b.img").substr(0, 20'000));
  const Outcome backup = run(run_backup, "C:\\DATA B: /160", "..f\n", obedient());
  ASSERT_EQ(backup.code, 0) << backup.output << backup.errors;
  EXPECT_THAT(backup.output,
              HasSubstr("Sector not found writing drive B\r\n\r(F)ormat disk, (R)etry, (A)bort?"));
  EXPECT_THAT(backup.output, Not(HasSubstr("disk 3")));
  expect_restored("B:", obedient());
}

TEST_F(Backup, AppendsToTheLastDisketteOnly) {
  home.write("C/DATA/A.DAT", noise(200'000, 1));
  ASSERT_EQ(run(run_backup, "C:\\DATA B:", "", obedient()).code, 0);
  home.write("C/DATA/B.DAT", noise(200'000, 2));

  // Taken from the back: the blank disk, disk1, disk2, then disk3. The first two are turned down,
  // disk2 ends the earlier backup and takes the start of B.DAT, and disk3 takes the rest. A fifth
  // prompt would make size() - 1 wrap round and at() throw.
  std::vector<std::string> disks = {"disk3", "disk2", "disk1", "blank"};
  station.set_now({1994, 7, 1});
  const Outcome append = run_in(station, run_backup, "C:\\DATA B: /A /M", "", [&](const std::string&) {
    insert(disks.at(disks.size() - 1));
    disks.pop_back();
  });
  EXPECT_EQ(append.code, 0);
  EXPECT_THAT(append.output,
              HasSubstr("The disk in drive B: is not a backup disk\nPut the last backup disk"));
  EXPECT_THAT(append.output, HasSubstr("The disk in drive B: is not the last backup disk\n"));
  EXPECT_THAT(append.output, HasSubstr("Put backup disk 3 in drive B:\n"));
  EXPECT_THAT(append.output, Not(HasSubstr("A.DAT")));
  expect_restored("B:", obedient());
}

TEST_F(Backup, OnAFixedDriveTheLatestAppendedCopyIsTheOneRestored) {
  home.write("C/DATA/A.DAT", "first");
  home.write("C/DATA/X.DAT", "first");
  EXPECT_EQ(run(run_backup, "C:\\DATA D:").output, "C:\\DATA\\A.DAT\nC:\\DATA\\X.DAT\n");
  EXPECT_EQ(run(run_backup, "C:\\DATA D: /A /M").code, 2);
  // Without /M both files are appended again although neither has changed, which makes the X.DAT
  // below the third copy.
  ASSERT_EQ(run(run_backup, "C:\\DATA D: /A").code, 0);
  home.write("C/DATA/X.DAT", "the third");
  EXPECT_EQ(run(run_backup, "C:\\DATA D: /A /M").output, "C:\\DATA\\X.DAT\n");
  expect_restored("D:");

  EXPECT_THAT(run(run_backup, "C:\\DATA\\A.DAT D:").output,
              HasSubstr("all files in the D:\\BACKUP directory"));
  // Without /A the directory starts afresh, so the appended pieces and X.DAT are gone.
  EXPECT_EQ(shell("ls D/BACKUP").output, "A.DAT\nBACKUPID.@@@\n");
}

// The second station asks to back up while the first waits at its warning, before it has deleted anything.
TEST_F(Backup, ASecondBackupIntoTheSameDirectoryIsTurnedAwayBeforeItDeletesAnything) {
  home.write("C/DATA/X.DAT", "earlier");
  ASSERT_EQ(run(run_backup, "C:\\DATA D:").code, 0);
  home.write("C/DATA/X.DAT", "later");
  home.write("C/OTHER/Y.DAT", "other");
  std::optional<Outcome> second;
  std::string left_meanwhile;
  const Outcome first = run(run_backup, "C:\\DATA D:", "", [&](const std::string& shown) {
    if (second || shown.find("will be deleted") == std::string::npos) return;
    second = run(run_backup, "C:\\OTHER D:");
    left_meanwhile = shell("ls D/BACKUP").output;
  });
  ASSERT_TRUE(second);
  EXPECT_EQ(second->code, 4);
  EXPECT_EQ(second->errors,
            "\nAnother station is backing up to D:\\BACKUP; try again when it has finished\n");
  EXPECT_EQ(left_meanwhile, "BACKUPID.@@@\nX.DAT\n");
  EXPECT_EQ(first.code, 0) << first.errors;
  expect_restored("D:");
  EXPECT_EQ(home.read("C/DATA/X.DAT"), "later");
  EXPECT_EQ(run(run_backup, "C:\\OTHER D:").code, 0) << "the directory is free again";
}

// An append that finds no backup leaves the drive as it was.
TEST_F(Backup, ARefusedAppendMakesNothing) {
  home.write("C/DATA/X.DAT", "x");
  EXPECT_EQ(run(run_backup, "C:\\DATA D: /A").code, 4);
  EXPECT_FALSE(home.exists("D/BACKUP"));
}

TEST(PieceNames, KeepTheirOrderBeyondNinetyNine) {
  EXPECT_EQ(numbered_name("X.DAT", 7), "X.@07");
  EXPECT_EQ(numbered_name("X", 100), "X.@A0");
  int number = 1;
  // The loop ends when the names run out, with number one past the last that has a name. On the
  // way each name must give its own number back.
  for (; numbered_name("X", number); ++number) ASSERT_EQ(number_of_name(*numbered_name("X", number)), number);
  EXPECT_EQ(numbered_name("X", number - 1), "X.@ZZ");
}

TEST_F(Backup, ChecksAListWithoutWriting) {
  // %0 takes what follows the slash in GL/01, so GLMAST.D%0 means GLMAST.D01. The entry with ! may
  // match nothing without a complaint.
  home.write("C/QTA/ARCH.LST", "@GL\nGLMAST.D%0\n!GLTEMP.*\n");
  home.write("C/QTA/DATA/GLMAST.D01", "accounts");
  EXPECT_EQ(run(run_backup, "C: /V /F DATA\\GL/01").code, 0);
  EXPECT_EQ(run(run_backup, "C: D: /v /F DATA\\GL/01").code, 0);
  // GLMAST.D01 is there but GLMAST.D02 is not, and that one gap keeps the whole backup from
  // starting.
  const Outcome missing = run(run_backup, "C: D: /F DATA\\GL/01 DATA\\GL/02");
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(missing.errors, "\nFile GLMAST.D%0 not found for backup\n");
  EXPECT_FALSE(home.exists("D/BACKUP"));
  EXPECT_TRUE(marked_for_backup("DATA\\GLMAST.D01"));
}

TEST_F(Backup, AFailedAppendSparesTheEarlierBackupAndTheArchiveAttribute) {
  const std::string earlier = "earlier";
  const std::string later = noise(300'000);
  // Each round makes a fresh backup and fails a later write of the append. A round without a fault
  // has run past the last write, and it is still checked before the loop ends.
  for (int nth = 1;; ++nth) {
    shell("rm -rf D/BACKUP");
    home.write("C/DATA/X.DAT", earlier);
    ASSERT_EQ(run(run_backup, "C:\\DATA D:").code, 0);
    home.write("C/DATA/X.DAT", later);
    test::TestStation failing(home);
    failing.faults().fail_write(nth);
    const int code = run_in(failing, run_backup, "C:\\DATA D: /A").code;
    // The attribute may be cleared only when the append succeeded, or the next /M would pass the
    // file over.
    EXPECT_TRUE(code == 0 || marked_for_backup("\\DATA\\X.DAT")) << nth;

    home.remove("C/DATA/X.DAT");
    EXPECT_EQ(run(run_restore, "D: C:\\DATA").code, 0) << nth;
    const std::string restored = home.read("C/DATA/X.DAT");
    // The earlier content is acceptable only together with exit code 4; a run that reports success
    // must have stored the later one.
    EXPECT_TRUE(restored == later || (code == 4 && restored == earlier)) << nth;
    if (!failing.faults().struck()) break;
  }
}

// On a fixed drive the old backup stays whole until the new one is: a restore finds one or the other, always
// whole, and a stopped backup leaves nothing of its own behind once the next one is done.
TEST_F(Backup, AStoppedBackupKeepsTheOldOneUntilTheNewOneIsComplete) {
  const std::string names[] = {"C/DATA/X.DAT", "C/DATA/Y.DAT"};
  // Both files are joined so that a mixture, such as the new X.DAT with the old Y.DAT, equals
  // neither the earlier nor the later books.
  const auto books = [&] { return home.read(names[0]) + home.read(names[1]); };
  home.write(names[0], noise(300'000));
  home.write(names[1], "earlier");
  const std::string earlier = books();
  bool kept_the_old_one = false;
  for (int nth = 1;; ++nth) {
    shell("rm -rf D/BACKUP*");
    home.write(names[0], noise(300'000));
    home.write(names[1], "earlier");
    ASSERT_EQ(run(run_backup, "C:\\DATA D:").code, 0);
    home.write(names[0], noise(400'000, 2));
    home.write(names[1], "later");
    const std::string later = books();
    test::TestStation stopped(home);
    stopped.faults().stop_at_write(nth);
    static_cast<void>(run_in(stopped, run_backup, "C:\\DATA D:"));
    const bool struck = stopped.faults().struck();

    // Overwritten first, so that a restore which brings nothing back cannot pass for a good one.
    for (const std::string& name : names) home.write(name, "changed");
    ASSERT_EQ(run(run_restore, "D: C:\\DATA").code, 0) << nth;
    EXPECT_TRUE(books() == later || (struck && books() == earlier)) << nth;
    kept_the_old_one = kept_the_old_one || books() == earlier;
    if (!struck) break;
  }
  // At least one stop must have come early enough to matter; without this check the loop would
  // also pass if the new backup were restored in every round.
  EXPECT_TRUE(kept_the_old_one);
  ASSERT_EQ(run(run_backup, "C:\\DATA D:").code, 0);
  EXPECT_EQ(shell("cd D; ls -d BACKUP*").output, "BACKUP\n");
}

}  // namespace
}  // namespace qta::archive
