/*
 * Backs up files with run_backup, changes or removes them, and checks what run_restore brings
 * back. One group of tests covers the choice of files, the prompts and the order of disks. The
 * others make a restore fail, stop or die at one write after another, and require that a file, or
 * a whole directory, is found either old or restored. They rely on the helper files of a
 * replacement, whose names end in #R and a letter: the next program to open a file or to restore
 * there finishes or clears them.
 */
#include <array>
#include <optional>

#include "archive/backup_records.h"
#include "archive/replacement.h"
#include "office.h"
#include "tests/harness/locations.h"

namespace qta::archive {
namespace {

class Restore : public Office {
 protected:
  // A.DAT is split over disk1 and disk2, and B.DAT follows it. Afterwards both hold "current".
  void back_up_to_diskettes() {
    // These bytes exceed the 160'256 that are free on a new /160 disk, which is what insert()
    // makes, so the file must go on to a second one.
    home.write("C/DATA/A.DAT", noise(200'000));
    home.write("C/DATA/B.DAT", "saved");
    ASSERT_EQ(run(run_backup, "C:\\DATA B:", "", obedient()).code, 0);
    home.write("C/DATA/A.DAT", "current");
    home.write("C/DATA/B.DAT", "current");
  }

  // Puts in these disks, one at each request.
  Hand inserting(std::vector<std::string> disks) {
    // The disks and the counter are held by value because the Hand outlives this call. at() throws
    // when more disks are requested than the test foresaw.
    return [this, disks, next = 0U](const std::string& shown) mutable {
      if (contains(shown, "Put backup disk")) insert(disks.at(next++));
    };
  }

  // All files in the directories C:\DATA*, but for the content and marks of replacements.
  std::string restored_files() {
    // LC_ALL=C sorts by byte whatever the machine's language, and tr leaves a blank after the last
    // name too.
    return shell("cd C; find DATA* -type f ! -name '*#R?' | LC_ALL=C sort | tr '\\n' ' '").output;
  }

  // The content and marks of replacements in C:\DATA.
  std::string leftovers() { return shell("cd C/DATA; ls | grep '#R' | LC_ALL=C sort | tr '\\n' ' '").output; }
};

TEST_F(Restore, ChoosesFilesByDirectoryPatternAndList) {
  for (const char* name : {"DATA/A.D01", "DATA/A.K01", "DATA/SUB/B.D01", "DATA2/C.D01"})
    home.write("C/" + std::string(name), name);
  ASSERT_EQ(run(run_backup, "C:\\ D: /S").code, 0);
  home.write("C/QTA/ARCH.LST", "@KEYS\n*.K%0\n@ALL\n*.*\n");
  const std::pair<const char*, const char*> cases[] = {
      {"D: C:\\DATA\\*.D01", "DATA/A.D01 "},
      {"D: \\DATA\\*.D01 /S", "DATA/A.D01 DATA/SUB/B.D01 "},
      {"D: C:\\ /F @QTA\\ARCH.LST DATA\\KEYS/01 DATA2\\ALL", "DATA/A.K01 DATA2/C.D01 "},
  };
  for (auto [command_line, expected] : cases) {
    // Removes DATA2 as well, so that what is found afterwards came from this run.
    shell("rm -r C/DATA*");
    EXPECT_EQ(run(run_restore, command_line).code, 0) << command_line;
    EXPECT_EQ(restored_files(), expected) << command_line;
  }
}

TEST_F(Restore, WantsThePasswordUnlessTheDriverStartedIt) {
  // The password is stored from byte 355 on, padded with blanks to eight characters; it is typed
  // without them. The wrong answer below is one letter short, so a mere beginning must not pass.
  home.write("C/QTA/SYSCOMP.D@@", std::string(355, '\0') + "SESAME  " + std::string(37, '\0'));
  home.write("C/DATA/X.DAT", "saved");
  ASSERT_EQ(run(run_backup, "C:\\DATA D:").code, 0);
  home.remove("C/DATA/X.DAT");

  const Outcome wrong = run(run_restore, "D: C:\\DATA", "SESAM\n");
  EXPECT_EQ(wrong.code, 4);
  EXPECT_EQ(wrong.errors, "\nInvalid password, resotore aborted.");
  EXPECT_EQ(restored_files(), "");
  EXPECT_EQ(run(run_restore, "D: C:\\DATA", "SESAME\r").output, "\n Enter Password...   \nC:\\DATA\\X.DAT\n");

  test::TestStation started(home);
  started.environment.set(parent_program_variable, "C:\\QTA\\r7.rtm");
  EXPECT_EQ(run_in(started, run_restore, "D: C:\\DATA").output, "C:\\DATA\\X.DAT\n");
}

TEST_F(Restore, AsksBeforeItTouchesATargetAndReplacesAReadOnlyOne) {
  home.write("C/DATA/X.DAT", "saved");
  shell("chmod a-w C/DATA/X.DAT");
  ASSERT_EQ(run(run_backup, "C:\\DATA D:").code, 0);
  // The file is read-only, so it is removed and made anew. Its content now differs from the
  // backup, which gives the prompt both of its reasons.
  shell("rm -f C/DATA/X.DAT; printf current >C/DATA/X.DAT; chmod a-w C/DATA/X.DAT");

  const Outcome declined = run(run_restore, "D: C:\\DATA /P", "\nxn");
  EXPECT_EQ(declined.code, 2);
  EXPECT_THAT(declined.output,
              HasSubstr("\nC:\\DATA\\X.DAT is marked read-only\nC:\\DATA\\X.DAT has been modified"));
  EXPECT_EQ(home.read("C/DATA/X.DAT"), "current");
  EXPECT_EQ(run(run_restore, "D: C:\\DATA /P", "\ny").code, 0);
  EXPECT_EQ(home.read("C/DATA/X.DAT"), "saved");
  // The mark comes back from the backup, and the archive attribute is not set.
  EXPECT_EQ(test::TestStation(home).files().describe("\\DATA\\X.DAT")->attributes, attribute::read_only);
}

TEST_F(Restore, PassesOverPiecesThatAreNotValid) {
  home.write("C/DATA/X.DAT", "saved");
  ASSERT_EQ(run(run_backup, "C:\\DATA D:").code, 0);
  const auto piece = [](std::string_view path, int number = 1) {
    return std::string(bytes_of(BackupPieceHeader::make(path, number, true)));
  };
  // The path in a piece's header decides where the file is written, so it must be a full path of
  // plain DOS names: no "..", slash, wildcard, colon, empty name or name of nine letters. The last
  // four have a piece number other than the first, a path that is too long, a header cut to 127
  // bytes and a changed byte behind a short path.
  const std::string pieces[] = {piece("\\DATA\\..\\QTA\\R7.RTM"),
                                piece("DATA\\X"),
                                piece("\\DATA/../X"),
                                piece("\\DATA\\*.*"),
                                piece("\\DATA\\"),
                                piece("\\DATA\\NINELETTE"),
                                piece("\\D:\\X"),
                                piece("\\DATA\\X", 2),
                                piece("\\" + std::string(90, 'A')),
                                piece("\\X").substr(0, 127),
                                piece("\\X").replace(100, 1, "x")};
  for (const std::string& content : pieces) {
    home.write("D/BACKUP/X.DAT", content);
    const Outcome restore = run(run_restore, "D: C:\\ /S");
    // An invalid piece is passed over with a message and exit code 2. The header's path starts at
    // byte 5, which makes it readable in a failure.
    EXPECT_EQ(restore.code, 2) << content.substr(5);
    EXPECT_THAT(restore.output, HasSubstr("D:\\BACKUP\\X.DAT is not a valid backup file\n"));
  }
  home.write("D/BACKUP/BACKUPID.@@@", home.read("D/BACKUP/BACKUPID.@@@").replace(0, 1, 1, '\0'));
  EXPECT_EQ(run(run_restore, "D: C:\\ /S").errors, "\nDrive D: does not have a valid backup\n");
}

TEST_F(Restore, InsistsOnTheRightDisk) {
  back_up_to_diskettes();
  // This puts the second disk of the first backup away under its name before the drive gets a new
  // one. By now the files are short, so the later backup fits on one disk.
  insert("another day");
  test::TestStation later(home);
  later.set_now({1994, 6, 16});
  ASSERT_EQ(run_in(later, run_backup, "C:\\DATA B:").code, 0);
  insert("cut short");
  ASSERT_EQ(write_file(later.files(), "B:BACKUPID.@@@", "x"), DosError::none);

  const Outcome restore =
      run(run_restore, "B: C:\\DATA", "",
          inserting({"blank", "disk2", "disk1", "disk1", "another day", "cut short", "disk2"}));
  EXPECT_EQ(restore.code, 0);
  EXPECT_THAT(restore.output, testing::ContainsRegex(
                                  "B: is not a backup disk.*disk 2 is in drive B:\n\nUnless you want.*"
                                  "disk 1 is in drive.*from a different day.*B: is not a valid backup disk"));
  EXPECT_TRUE(home.read("C/DATA/A.DAT") == noise(200'000));
}

TEST_F(Restore, MayStartWithALaterDisk) {
  back_up_to_diskettes();
  // The first time disk2 is refused with a warning; putting it in again confirms the choice. A.DAT
  // begins on the disk that was skipped and stays as it is, while B.DAT lies wholly on disk2.
  EXPECT_EQ(run(run_restore, "B: C:\\DATA", "", inserting({"disk2", "disk2"})).code, 0);
  EXPECT_EQ(home.read("C/DATA/A.DAT") + home.read("C/DATA/B.DAT"), "currentsaved");
}

TEST_F(Restore, AMissingPieceCostsOnlyThatFileAndKeepsItsGoodCopy) {
  back_up_to_diskettes();
  // Without A.DAT, disk2 still offers B.DAT where the second piece is due. The second round
  // removes B.DAT too, from the same disk, so nothing is found there; the "saved" in B.DAT then
  // dates from the first round.
  for (const auto& [lost, reason] : {std::pair{"A.DAT", "has an invalid format"}, {"B.DAT", "not found"}}) {
    insert("disk2");
    ASSERT_EQ(shell("mdel -i b.img ::" + std::string(lost)).code, 0);
    const Outcome restore = run(run_restore, "B: C:\\DATA", "", obedient());
    EXPECT_EQ(restore.code, 4);
    EXPECT_EQ(restore.errors, "Error - backup disk 2: file C:\\DATA\\A.DAT " + std::string(reason) + "\n");
    EXPECT_EQ(home.read("C/DATA/A.DAT") + home.read("C/DATA/B.DAT"), "currentsaved");
    EXPECT_EQ(restored_files(), "DATA/A.DAT DATA/B.DAT ");
  }
}

TEST_F(Restore, AnInterruptionKeepsTheGoodCopy) {
  back_up_to_diskettes();
  insert("disk1");
  // Removing the image when disk 2 is requested leaves the drive empty, and the a in the input
  // aborts at the error that follows. By then the first piece of A.DAT has been read, but the old
  // file must still be in place.
  const Outcome restore = run(run_restore, "B: C:\\DATA", "\n...a\n", [&](const std::string& shown) {
    if (contains(shown, "disk 2")) home.remove("b.img");
  });
  EXPECT_EQ(restore.code, 3);
  EXPECT_EQ(restore.errors, "\nC:\\DATA\\A.DAT was not restored\n");
  EXPECT_EQ(home.read("C/DATA/A.DAT"), "current");
  EXPECT_EQ(restored_files(), "DATA/A.DAT DATA/B.DAT ");
}

TEST_F(Restore, LeavesAWholeFileWhereverAWriteFailsAndSparesOneInUse) {
  home.write("C/DATA/X.DAT", "saved");
  ASSERT_EQ(run(run_backup, "C:\\DATA D:").code, 0);
  for (int nth = 1;; ++nth) {
    home.write("C/DATA/X.DAT", "current");
    test::TestStation failing(home);
    // nth moves the fault one write further each time, until a run ends without reaching it; that
    // run ends the loop.
    failing.faults().fail_write(nth);
    const int code = run_in(failing, run_restore, "D: C:\\DATA").code;
    const bool struck = failing.faults().struck();
    // Once the file is in place, a mark that cannot be removed is left for the next restore to clear.
    const std::string content = home.read("C/DATA/X.DAT");
    // Code 4 needs a fault. Code 0 after a fault is allowed if the new content is already in
    // place, which means that the fault hit the cleaning up.
    ASSERT_TRUE(code == 4 ? struck : code == 0 && (!struck || content == "saved")) << nth;
    EXPECT_THAT(content, testing::AnyOf("saved", code == 0 ? "saved" : "current")) << nth;
    EXPECT_EQ(restored_files(), "DATA/X.DAT ") << nth;
    if (!struck) break;
  }
  // The last run met no fault, so it must also have cleared what the failed ones left.
  EXPECT_EQ(leftovers(), "");
}

TEST_F(Restore, ReplacesNothingInADirectoryWhereAnotherStationHasAFileOpen) {
  home.write("C/DATA/X.DAT", "saved");
  home.write("C/DATA/Y.DAT", "saved");
  home.write("C/OTHER/Z.DAT", "saved");
  ASSERT_EQ(run(run_backup, "C:\\ D: /S").code, 0);
  for (const char* name : {"DATA/X.DAT", "DATA/Y.DAT", "OTHER/Z.DAT"})
    home.write("C/" + std::string(name), "current");
  test::TestStation other(home);
  // The handle has to stay open during the restore. It blocks X.DAT too, because a directory is
  // replaced as a whole, but not C:\OTHER.
  const auto held = other.files().open("\\DATA\\Y.DAT", {});
  ASSERT_TRUE(held);

  const Outcome restore = run(run_restore, "D: C:\\ /S");
  EXPECT_EQ(restore.code, 4);
  EXPECT_EQ(restore.errors, "\nAnother station has C:\\DATA\\Y.DAT open: nothing in C:\\DATA was restored\n");
  EXPECT_EQ(home.read("C/DATA/X.DAT") + home.read("C/DATA/Y.DAT"), "currentcurrent");
  EXPECT_EQ(home.read("C/OTHER/Z.DAT"), "saved");
  EXPECT_EQ(leftovers(), "");
}

TEST_F(Restore, ClearsWhatAStoppedRestoreLeftAndFinishes) {
  home.write("C/DATA/X.DAT", noise(600'000));
  const std::string saved = home.read("C/DATA/X.DAT");
  ASSERT_EQ(run(run_backup, "C:\\DATA D:").code, 0);
  bool left_some = false;
  for (int nth = 1;; ++nth) {
    home.write("C/DATA/X.DAT", "current");
    test::TestStation stopped(home);
    stopped.faults().stop_at_write(nth);
    // The exit code of a stopped run says nothing here; what matters is the state of the
    // directory.
    static_cast<void>(run_in(stopped, run_restore, "D: C:\\DATA"));
    if (!stopped.faults().struck()) break;
    // Checked at the end: if no stop left anything behind, the clearing would not have been tested
    // at all.
    left_some = left_some || !leftovers().empty();
    EXPECT_EQ(run(run_restore, "D: C:\\DATA").code, 0) << nth;
    EXPECT_TRUE(home.read("C/DATA/X.DAT") == saved) << nth;
    EXPECT_EQ(restored_files(), "DATA/X.DAT ") << nth;
    EXPECT_EQ(leftovers(), "") << nth;
  }
  EXPECT_TRUE(left_some);
}

TEST_F(Restore, ClearsWhatAKilledRestoreLeftAndFinishes) {
  home.write("C/DATA/X.DAT", noise(600'000));
  const std::string saved = home.read("C/DATA/X.DAT");
  ASSERT_EQ(run(run_backup, "C:\\DATA D:").code, 0);
  const std::string restore = test::program_path("QVREST.EXE") + " D: 'C:\\DATA'";
  bool left_some = false;
  for (int nth = 1;; ++nth) {
    home.write("C/DATA/X.DAT", "current");
    // strace sends SIGKILL at the nth pwrite64 call of the real program, so none of its own
    // cleaning up can run. Leak detection is off because it does not work under a tracer.
    const Outcome killed = shell(
        "cd C/QTA; printf '\\r' | ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null -e trace=pwrite64 "
        "-e inject=pwrite64:signal=KILL:when=" +
        std::to_string(nth) + " " + restore);
    if (killed.code == 0) break;
    // A shell reports a death by signal as 128 plus its number, and SIGKILL is 9. Code 0 above
    // means that the program made fewer than nth such calls.
    ASSERT_EQ(killed.code, 128 + 9) << nth << killed.output;
    left_some = left_some || !leftovers().empty();
    const Outcome again = shell("cd C/QTA; printf '\\r' | " + restore);
    EXPECT_EQ(again.code, 0) << nth << again.output;
    EXPECT_TRUE(home.read("C/DATA/X.DAT") == saved) << nth;
    EXPECT_EQ(restored_files(), "DATA/X.DAT ") << nth;
    EXPECT_EQ(leftovers(), "") << nth;
  }
  EXPECT_TRUE(left_some);
}

// The files of one directory, as a restore of the backup leaves them and as they are before it.
class WholeRestore : public Restore {
 protected:
  static constexpr std::array names = {"C/DATA/A.DAT", "C/DATA/B.DAT", "C/DATA/C.DAT"};

  void SetUp() override {
    home.write(names[0], noise(600'000));
    home.write(names[1], "saved B");
    // Another seed keeps this content from being part of A.DAT's. The three are joined in the
    // order of names, as the other states are, so a mixture equals neither of them.
    home.write(names[2], noise(300'000, 2));
    for (const char* name : names) saved_ += home.read(name);
    ASSERT_EQ(run(run_backup, "C:\\DATA D:").code, 0);
  }

  void change_the_books() {
    for (const char* name : names) home.write(name, std::string("current ") + name);
    // Called once in each round, so the text of the round before has to go; saved_ is built just
    // once.
    current_.clear();
    for (const char* name : names) current_ += home.read(name);
  }

  // After the next program has opened one of the files.
  std::string state_once_opened() {
    test::TestStation next(home);
    // Opening one file settles what a stopped restore left in the whole directory. It must come
    // before home.read(), which looks at the files directly and would see them unsettled.
    const auto content = read_file(next.files(), "\\DATA\\B.DAT");
    if (!content) return "B.DAT cannot be read";
    std::string files;
    for (const char* name : names) files += home.read(name);
    if (files == saved_) return "restored";
    if (files == current_) return "old";
    return "half old, half restored";
  }

  std::string saved_;
  std::string current_;
};

TEST_F(WholeRestore, IsWhollyOldOrWhollyRestoredWhereverItStops) {
  for (int nth = 1;; ++nth) {
    change_the_books();
    test::TestStation stopped(home);
    stopped.faults().stop_at_write(nth);
    static_cast<void>(run_in(stopped, run_restore, "D: C:\\DATA"));
    if (!stopped.faults().struck()) break;
    EXPECT_THAT(state_once_opened(), testing::AnyOf("old", "restored")) << nth;
    // A second restore has to work from whichever state the stop left, and to clear the rest.
    EXPECT_EQ(run(run_restore, "D: C:\\DATA").code, 0) << nth;
    EXPECT_EQ(state_once_opened(), "restored") << nth;
    EXPECT_EQ(leftovers(), "") << nth;
  }
}

// A real restore, killed or interrupted with Ctrl-C at every write, rename and removal that it makes. Once
// the files have begun to take their places, Ctrl-C lets the restore finish.
TEST_F(WholeRestore, IsWhollyOldOrWhollyRestoredWhereverItIsKilledOrInterrupted) {
  const std::string restore = test::program_path("QVREST.EXE") + " D: 'C:\\DATA'";
  struct Stop {
    // strace counts the calls of one list together. Variants are named side by side because the
    // library may use any of them.
    const char* calls;
    const char* signal;
    // Whether at least one round must end early. It is false for Ctrl-C at a rename: by then the
    // files are taking their places, so the first round already finishes with code 0.
    bool stops_it;
  };
  const Stop stops[] = {{"pwrite64,copy_file_range", "KILL", true},
                        {"rename,renameat,renameat2", "KILL", true},
                        {"unlink,unlinkat", "KILL", true},
                        {"pwrite64,copy_file_range", "INT", true},
                        {"rename,renameat,renameat2", "INT", false}};
  for (const auto& [calls, signal, stops_it] : stops) {
    bool stopped_some = false;
    for (int nth = 1;; ++nth) {
      change_the_books();
      const Outcome stopped =
          shell("cd C/QTA; printf '\\r' | ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null -e trace=" +
                std::string(calls) + " -e inject=" + calls + ":signal=" + signal +
                ":when=" + std::to_string(nth) + " " + restore);
      const std::string where = std::string(calls) + " " + signal + " " + std::to_string(nth);
      // Code 0 alone does not end the loop. A run that reports success without having restored the
      // files falls through to the assertion below and fails there.
      if (stopped.code == 0 && state_once_opened() == "restored") break;
      // A kill shows as 137, and a restore that Ctrl-C aborts ends with 3.
      ASSERT_THAT(stopped.code, testing::AnyOf(128 + 9, 3)) << where << stopped.output;
      stopped_some = true;
      EXPECT_THAT(state_once_opened(), testing::AnyOf("old", "restored")) << where;
      EXPECT_EQ(shell("cd C/QTA; printf '\\r' | " + restore).code, 0) << where;
      EXPECT_EQ(state_once_opened(), "restored") << where;
      EXPECT_EQ(leftovers(), "") << where;
    }
    EXPECT_EQ(stopped_some, stops_it) << calls << " " << signal;
  }
}

// What an intent cut short at any byte replaced: nothing; whole, it replaces every file it lists.
TEST_F(Restore, TakesAnIntentWholeOrNotAtAll) {
  const ReplacementIntent intent{"0000000F.#RO", {{"0000000A.#RN", "A.DAT"}, {"0000000B.#RN", "B.DAT"}}};
  const std::string text = intent.encoded();
  // Goes up to the full length, so that the text without its last byte is tried as well and must
  // still count as cut short. The files are laid out afresh because the round before has moved or
  // removed them.
  for (std::size_t length = 0; length <= text.size(); ++length) {
    home.write("C/DATA/A.DAT", "old A");
    home.write("C/DATA/B.DAT", "old B");
    home.write("C/DATA/0000000A.#RN", "new A");
    home.write("C/DATA/0000000B.#RN", "new B");
    home.write("C/DATA/0000000F.#RO", "");
    home.write("C/DATA/RESTORE.#RI", text.substr(0, length));
    test::TestStation next(home);
    // Opening A.DAT is enough to carry out the intent for B.DAT too, or to throw it away together
    // with the new contents and the mark.
    EXPECT_TRUE(next.files().open("\\DATA\\A.DAT", {})) << length;
    EXPECT_EQ(home.read("C/DATA/A.DAT") + home.read("C/DATA/B.DAT"),
              length == text.size() ? "new Anew B" : "old Aold B")
        << length;
    EXPECT_EQ(leftovers(), "") << length;
  }
}

// A rename that another station's handle refuses leaves the intent for later; nothing opens the files
// meanwhile.
TEST_F(Restore, AnIntentThatCannotBeCarriedOutKeepsTheDirectoryClosed) {
  const ReplacementIntent intent{"0000000F.#RO", {{"0000000A.#RN", "A.DAT"}, {"0000000B.#RN", "B.DAT"}}};
  home.write("C/DATA/A.DAT", "old A");
  home.write("C/DATA/B.DAT", "old B");
  home.write("C/DATA/0000000A.#RN", "new A");
  home.write("C/DATA/0000000B.#RN", "new B");
  test::TestStation holder(home);
  // Opened before the intent is written, since opening a file afterwards would carry it out.
  auto held = holder.files().open("\\DATA\\B.DAT", {});
  ASSERT_TRUE(held);
  home.write("C/DATA/RESTORE.#RI", intent.encoded());
  test::TestStation next(home);
  // Nobody holds A.DAT, but it is refused as well: opening it could show new content beside the
  // old B.DAT.
  EXPECT_EQ(next.files().open("\\DATA\\A.DAT", {}).error(), DosError::sharing_violation);
  EXPECT_TRUE(home.exists("C/DATA/RESTORE.#RI"));
  // Once the handle is closed, the next open finishes the replacement before it returns.
  held->reset();
  EXPECT_TRUE(next.files().open("\\DATA\\B.DAT", {}));
  EXPECT_EQ(home.read("C/DATA/A.DAT") + home.read("C/DATA/B.DAT"), "new Anew B");
  EXPECT_EQ(leftovers(), "");
}

TEST_F(Restore, SparesTheFilesOfAReplacementThatIsStillAtWork) {
  home.write("C/DATA/X.DAT", "saved");
  home.write("C/OLD/Z.DAT", "copied");
  ASSERT_EQ(run(run_backup, "C:\\DATA D:").code, 0);
  test::TestStation other(home);
  // This replacement stays open during the restore below, and its helper files must survive for
  // commit() to work.
  std::optional<Replacement> writing(std::in_place, other.files(), "C:\\DATA\\Y.DAT");
  writing->content().write_at(0, "new");
  // Between closing its content and putting it in place, a replacement holds only its mark.
  auto finishing = other.files().create("\\DATA\\0000ABCD.#RO", Creation::must_be_new);
  ASSERT_TRUE(finishing);
  home.write("C/DATA/0000ABCD.#RN", "finished");
  // Nobody holds the mark of 0000DEAD, and 0000BEEF has none, so both are abandoned. SHORT is not
  // a name that a replacement gives, so it is not touched.
  for (const char* name : {"0000DEAD.#RO", "0000DEAD.#RN", "0000BEEF.#RN", "SHORT.#RN"})
    home.write("C/DATA/" + std::string(name), "left");

  EXPECT_EQ(run(run_restore, "D: C:\\DATA").code, 0);
  // The names that the open replacement chose are not known here, so the length is compared: its
  // mark and its content take 12 characters and a blank each.
  EXPECT_EQ(leftovers().size(), std::string("0000ABCD.#RN 0000ABCD.#RO SHORT.#RN ").size() + 2 * 13);
  EXPECT_TRUE(home.exists("C/DATA/0000ABCD.#RN"));
  EXPECT_FALSE(home.exists("C/DATA/0000DEAD.#RN") || home.exists("C/DATA/0000BEEF.#RN"));
  writing->commit({});
  writing.reset();
  EXPECT_EQ(home.read("C/DATA/Y.DAT"), "new");

  // With its mark closed, 0000ABCD counts as abandoned. A move into the directory clears it just
  // as a restore does.
  finishing->reset();
  EXPECT_EQ(run(run_move, "C:\\OLD C:\\DATA").code, 0);
  EXPECT_EQ(leftovers(), "SHORT.#RN ");
  EXPECT_EQ(home.read("C/DATA/Z.DAT"), "copied");
}

}  // namespace
}  // namespace qta::archive
