/*
 * Checks what the archive programs say and which exit code they give, first by calling their
 * bodies directly and then by running the executables through the shell. Path resolution has a
 * test of its own, since several messages quote resolved paths. The rows of wrong command lines do
 * not depend on one another, while the steps for the executables do and must keep their order.
 */
#include "archive/paths.h"
#include "office.h"
#include "tests/harness/locations.h"

namespace qta::archive {
namespace {

using CommandLine = Office;

TEST(Paths, AreResolvedAndCutToEightAndThree) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "C:\\QTA\\*.*"},
      {"..", "C:\\*.*"},
      {"data\\.\\..\\longdirectory\\longfilename.text", "C:\\QTA\\LONGDIRE\\LONGFILE.TEX"},
      {"\\a.b\\gl*.d??", "C:\\A.B\\GL*.D??"},
      {"data\\", "C:\\QTA\\DATA\\*.*"}};
  for (auto [path, expected] : cases) EXPECT_EQ(resolve("C:\\QTA\\", path).path(), expected);
}

TEST_F(CommandLine, MistakesGetTheirMessageAndExitCodeFour) {
  // EMPTY has no entries before @GL, and nothing stands ahead of the first @, so a bare /F finds
  // no files either. In GL the %0 carries the argument ..\X as far as the path check.
  home.write("C/QTA/ARCH.LST", "@EMPTY\n@GL\n%0\n");
  const std::tuple<ProgramBody, const char*, const char*> cases[] = {
      {run_backup, "", "No source drive"},
      {run_backup, "Q:*.* D:", "Invalid source drive"},
      {run_backup, "C:", "No destination drive"},
      {run_backup, "C: 1:", "Invalid destination drive"},
      {run_backup, "C: c:", "Destination drive must be different from source drive"},
      {run_backup, "C: A: /999", "'999' is an invalid format type"},
      {run_backup, "C: D: /360", "Formatting is only a valid option for floppy disks"},
      {run_backup, "C: A: /360", "Format type 360 is invalid for A:"},
      {run_backup, "/F B: /1.44", "Format type 1.44 is invalid for B:"},
      {run_backup, "-f A:", "Format type not specified"},
      {run_backup, "C: D: /D", "'/D' is extra"},
      {run_backup, "C:\\.. D:", "Invalid path"},
      {run_backup, "C:\\Q*\\X D:", "Invalid path"},
      {run_backup, "C:A+B D:", "Invalid path"},
      {run_backup, "C:NONE\\*.* D:", "Error changing directory to C:\\QTA\\NONE"},
      {run_backup, "C: D: /F @NONE.LST", "Error opening C:\\QTA\\NONE.LST"},
      {run_backup, "C: D: /F AP", "AP not found in C:\\QTA\\ARCH.LST"},
      {run_backup, "C: D: /F EMPTY", "no files specified for EMPTY"},
      {run_backup, "C: D: /F", "no files specified in C:\\QTA\\ARCH.LST"},
      {run_backup, "C: D: /F GL/..\\X", "Invalid path"},
      {run_backup, "C: D: /A", "Drive D: does not have a valid backup for appending"},
      {run_restore, "C:", "Destination drive must be different from source drive"},
      {run_restore, "D: C: C:", "'C:' is extra"},
      {run_restore, "D:", "Drive D: does not have a backup to restore"},
      {run_move, "C: \\", "No destination drive"},
      {run_move, "C: D: /360", "'/360' is extra"},
      {run_move, "C: D:\\TYPO /D", "Error changing directory to D:\\TYPO"},
  };
  for (const auto& [body, command_line, message] : cases) {
    const Outcome outcome = run(body, command_line);
    EXPECT_EQ(outcome.code, 4) << command_line;
    EXPECT_EQ(outcome.errors, "\n" + std::string(message) + "\n") << command_line;
  }
  // Kept out of the table because this message has no line break before it.
  EXPECT_EQ(run(run_move, "C: D: /F D:GL").errors, "D:GL specifies a different drive from C:\\QTA\\*.*\n");
}

TEST_F(CommandLine, TheExecutablesGiveEveryExitCode) {
  home.write("C/QTA/DATA/X.DAT", "data");
  // The steps leave things for each other. Formatting A: needs the image that touch makes, and the
  // backup written to it serves the restores. /M makes D:\A but not D:\A\B, whose parent is
  // missing. /D takes X.DAT out of DATA, so the next move finds nothing, and the last restore,
  // with /S, brings it back.
  const std::tuple<const char*, const char*, int, const char*> steps[] = {
      {"", "QVBACK.EXE '?'", 4, "usage: ARCH"},
      {"", "QVREST.EXE '?'", 4, "usage: UNARCH"},
      {"", "QVMOVE.EXE '?'", 4, "usage: MOVE"},
      {"", "QVBACK.EXE /F A: /1.44", 4, "system area\nPress any key to continue: "},
      {"touch ../../a.img;", "QVBACK.EXE /F A: /1.44", 0, "100% formatted"},
      {"", "QVBACK.EXE C:NONE A:", 2, "\nNo files found\n"},
      {"", "QVBACK.EXE C:DATA A:", 3, "Put backup disk 1 in drive A:\n"},
      {"echo |", "QVBACK.EXE C:DATA A:", 0, "C:\\QTA\\DATA\\X.DAT\n"},
      {"", "QVMOVE.EXE C:DATA 'D:\\A\\B' /M", 255, "Error creating directory D:\\A\\B"},
      {"echo a |", "QVMOVE.EXE C:DATA B:", 3, "Drive not ready reading drive B"},
      {"", "QVMOVE.EXE C:DATA 'D:\\A' /M /D", 0, "X.DAT"},
      {"", "QVMOVE.EXE C:DATA 'D:\\A'", 2, "\nNo files found\n"},
      {"", "QVREST.EXE A:", 3, "Enter Password"},
      {"printf '\\n..' |", "QVREST.EXE A:", 2, "\nNo files to restore were found\n"},
      {"printf '\\n..' |", "QVREST.EXE A: /S", 0, "C:\\QTA\\DATA\\X.DAT\n"},
  };
  for (const auto& [before, command, code, text] : steps) {
    // Input is empty unless a step pipes some in, so an unanswered prompt ends the program instead
    // of leaving it waiting. The exit code of a pipeline is that of its last command, here the
    // program.
    const Outcome outcome =
        shell("cd C/QTA; exec </dev/null; " + (before + (" " + test::program_path(command))));
    EXPECT_EQ(outcome.code, code) << command;
    EXPECT_THAT(outcome.output, HasSubstr(text)) << command;
  }
  // The move with /D deleted this file, so its content has come from the diskette.
  EXPECT_EQ(home.read("C/QTA/DATA/X.DAT"), "data");
}

}  // namespace
}  // namespace qta::archive
