/*
 * Runs the worksheet import with typed keys and checks the dictionary it keeps in DDWKSHT.DAT,
 * record by record. A worksheet becomes field records (D), a file record (F) and a view (V) on it,
 * and procedures (P) belong to views. The tests follow a definition from its first import through
 * replacement and removal, then cut writes short, hold the files open from a second station and
 * start the program with parts of its setup absent. Expected records are built by the small
 * helpers at the top, so a change of record layout has to be made there as well.
 */
#include "addon/sheetimp/sheetimp.h"

#include "addon/sheetimp/columns.h"
#include "tests/addon/installed_addon.h"
#include "tests/harness/tmux.h"

namespace qta::addon {
namespace {

using WorksheetImport = AddonTest;

const std::string worksheets = "ddwksht.dat";
// From the main menu to the first question about the first worksheet of the current directory.
const std::string choose_first = "{Enter}{Enter}{Enter}{Enter}{End}";
// For a worksheet that was imported before: the first answer keeps the old definition and the
// second, reached with Down, replaces it.
const std::string replace_first = choose_first + "{Down}{Enter}";

std::string file_line(std::string_view file_no, std::string_view path) {
  // The path comes last and is not padded, so it starts at 43 + 14 = 57 and the length of the
  // record varies with it.
  return padded("F" + std::string(file_no) + "0000104", 43) + padded("0001", 14).append(path);
}

// `shape` is the type, position, width and decimals, and for a date its style.
std::string field_line(std::string_view name, std::string_view shape) {
  return "D" + padded(name, 21) + "000100" + padded(shape, 23) + "00009990000000000";
}

// Without its index, which the program rebuilds.
void write_dictionary(InstalledAddon& addon, const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  // One end mark closes the text. A dictionary that the program creates itself and leaves empty is
  // 512 of these marks, as other tests here expect.
  addon.write("DDWKSHT.DAT", text + end_mark);
}

TEST(ColumnNames, AreMadeLegalAndUnique) {
  // Letters become capitals, other characters a hyphen, a leading digit an A, and 20 characters
  // are kept. A name that is taken or reserved gets its column number: TOTAL in column 2 becomes
  // TOTAL-2. Columns 5 and 6 are the same after the cut, so column 6 is shortened to 15 letters
  // and tries -6, which column 4 already has, and ends with -7.
  const ColumnNames names = column_names({.labels = {{0, "Net sales $"},
                                                     {1, "1994"},
                                                     {2, "total"},
                                                     {3, "  "},
                                                     {4, "abcdefghijklmno-6"},
                                                     {5, "abcdefghijklmnopqrstuvwxy"},
                                                     {6, "ABCDEFGHIJKLMNOPQRSTzz"},
                                                     {7, "net-SALES-?"}}},
                                         {"TOTAL"});
  const ColumnNames expected = {{0, "NET-SALES--"},       {1, "A994"},
                                {2, "TOTAL-2"},           {3, "A"},
                                {4, "ABCDEFGHIJKLMNO-6"}, {5, "ABCDEFGHIJKLMNOPQRST"},
                                {6, "ABCDEFGHIJKLMNO-7"}, {7, "NET-SALES---7"}};
  EXPECT_EQ(names, expected);
}

TEST_F(WorksheetImport, DefinesTheSampleWorksheetWithARenamedColumn) {
  script().see("Version 2.04").type("{Enter}{Enter}{Enter}").see("BUDGET.WK1").type("{Enter}{End}");
  // A typed name goes through the same rules as a label: the blanks at its end are dropped, it is
  // put in capitals and, since SUM is not accepted as it stands, it gets the number of its column,
  // 4.
  script().see("SHARE-USED").type("sp{Enter}{End}").see("Column name: SPENT").type("sum  {Enter}");
  script().see("SUM-4").type("{End}{Esc}{Enter}my budget{Enter}").see("Remove a worksheet").type("{Esc}");
  EXPECT_EQ(run(sheetimp_main), 0);
  EXPECT_THAT(records(worksheets),
              ElementsAre(field_line("ACCOUNT", "0100001000800"), field_line("DESCRIPTION", "00000020024"),
                          field_line("APPROVED", "16000030008     6"), field_line("BUDGET", "0100004001202"),
                          field_line("SUM-4", "0100005001202"), field_line("SHARE-USED", "0100006000705"),
                          file_line("0001", "BUDGET.WK1"), view_line("MY BUDGET", "0001", "0001")));
  // The program's working files also begin with DD, so this list shows that none of them is left
  // behind.
  EXPECT_THAT(names("DD*.*"), ElementsAre("DDMASTER.DAT", "DDMASTER.IDX", "DDWKSHT.DAT", "DDWKSHT.IDX"));
}

TEST_F(WorksheetImport, ReadsAWorksheetThatAnotherProgramWrote) {
  home.write("D/ORDERS.WK1", test::read_hex_file(test::source_path("tests/addon/orders.wk1.hex")));
  // The pattern *.* matches this file too, but it must not be offered, so the choice depends on
  // what a file contains and not just on its name.
  home.write("D/LETTER.WP", "not a worksheet");
  script().type("{Enter}{Down}{Enter}d:*.xyz{Enter}").see("No worksheet was found").type(" ");
  script().type("{Down}{Enter}d:*.*{Enter}").not_see("LETTER").type("{Enter}{End}{End}orders{Enter}{Esc}");
  EXPECT_EQ(run(sheetimp_main), 0);
  EXPECT_THAT(records(worksheets),
              ElementsAre(field_line("CUSTOMER-NAME", "00000010009"), field_line("QTY", "0100002001006"),
                          field_line("UNIT-PRICE", "0100003001006"), field_line("TOTAL-3", "0100004001006"),
                          field_line("AND-QTR", "00000050009"), field_line("QTY-5", "0100006001006"),
                          file_line("0001", "d:ORDERS.WK1"), view_line("ORDERS", "0001", "0001")));
}

TEST_F(WorksheetImport, SkipsAWorksheetThatIsCutOffOrLies) {
  const std::string whole = test::read_hex_file(test::source_path("tests/addon/orders.wk1.hex"));
  // This record is complete, with the two bytes that it announces, but they are too few for a
  // cell. The length 6 has to be given because the text contains zero bytes, at which a plain
  // literal would end.
  const std::string short_cell = whole.substr(0, 18) + std::string("\x0F\0\2\0ab", 6);
  for (const std::string& sheet :
       {whole.substr(0, 6), whole.substr(0, 30), whole.substr(0, 130), short_cell}) {
    write("BUDGET.WK1", sheet);
    // A worksheet that cannot be read leads back to the question how to find one, not to an error
    // exit, and the dictionary stays empty.
    script().type(choose_first).see("How do you want to find").type("{Esc}{Esc}");
    EXPECT_EQ(run(sheetimp_main), 0);
    EXPECT_EQ(read("DDWKSHT.DAT"), std::string(512, end_mark));
  }
}

TEST_F(WorksheetImport, ReplacesADefinitionOnlyWhenTheNewOneIsWritten) {
  // The stored path is in small letters and must still be recognised as BUDGET.WK1. JOINED is view
  // 0001 on files 0002 and 0007; BUDGET is view 0002 and owns the procedure.
  const Lines old = {file_line("0002", "budget.wk1"), procedure_line("0002", "MINE", "01030900.P01"),
                     view_line("JOINED", "0001", "00020007"), view_line("BUDGET", "0002", "0002")};
  write_dictionary(*this, old);
  // The first Enter keeps the old definition. The second attempt chooses to replace it but is left
  // with Esc before it is completed, so the records and the procedure's file must both still be
  // there.
  script().type(choose_first).see("imported before").type("{Enter}" + replace_first + "{Esc}{Esc}{Esc}");
  EXPECT_EQ(run(sheetimp_main), 0);
  EXPECT_EQ(records(worksheets), old);
  EXPECT_TRUE(exists("01030900.P01"));

  script()
      .type(replace_first + "{End}joined{Enter}")
      .see("already has that name")
      .type(" budget{Enter}{Esc}");
  // JOINED is refused because that view remains, while BUDGET may be used again since its view
  // goes with the old definition. The file keeps its number 0002, without which JOINED would point
  // to nothing.
  EXPECT_EQ(run(sheetimp_main), 0);
  EXPECT_THAT(records(worksheets, "F"), ElementsAre(file_line("0002", "BUDGET.WK1")));
  EXPECT_THAT(records(worksheets, "V"), ElementsAre(old[2], old[3]));
  EXPECT_EQ(records(worksheets, "D00002").size(), 6u);
  EXPECT_EQ(records(worksheets, "P"), Lines{});
  // The procedure goes with the view it belonged to, and its file with the record.
  EXPECT_FALSE(exists("01030900.P01"));
}

TEST(WorksheetReplacement, LeavesTheOldOrTheNewDefinitionWhereverItIsCutShort) {
  const Lines old = {file_line("0001", "BUDGET.WK1"), view_line("OLD", "0001", "0001")};
  for (int write = 1;; ++write) {
    // Every round has a fresh installation, since a stopped run may leave the files in either
    // state.
    InstalledAddon addon;
    write_dictionary(addon, old);
    // A stopped program does not reach all the screens the script expects, so the script must not
    // insist on them.
    addon.script().tolerate_any_course().type(replace_first + "{End}new");
    // The stop is set only now, just before the Enter that confirms the new name, so that writes
    // made on the way there do not use up the count.
    addon.script().then([&] { addon.station.faults().stop_at_write(write); }).type("{Enter}{Esc}");
    addon.run(sheetimp_main);
    const bool struck = addon.station.faults().struck();

    // `struck` has been read by now, and a fault far out of reach replaces the stop, so that it
    // does not hit what follows.
    addon.station.faults().fail_write(1'000'000);
    // A second station on the same files plays the next start of the program, which has to come up
    // normally and settle whatever was left half done.
    test::TestStation next(addon.home);
    next.script().type("{Esc}");
    ASSERT_EQ(next.run([&] { return sheetimp_main(next, {}); }), 0) << write;
    const Lines found = addon.records(worksheets);
    // Eight records are the six fields of the worksheet, its file and its view. The old definition
    // is accepted only after a stop; a run that was not struck must have written the new one.
    const bool is_new = found.size() == 8 && found.back() == view_line("NEW", "0001", "0001");
    ASSERT_TRUE(is_new || (struck && found == old)) << write;
    if (!struck) break;
  }
}

TEST_F(WorksheetImport, RemovesViewsBeforeTheirFilesAndOnlyItsOwnProcedureFiles) {
  const Lines other = {file_line("0002", "OTHER.WK1"), view_line("OTHER", "0003", "0002")};
  // View 0002, JOINED, uses files 0001 and 0002, so file 0001 cannot go before it. View 0001 uses
  // file 0001 alone and goes along with it. The L record and procedure A carry the number of
  // JOINED and go with that view, not with file 0002.
  write_dictionary(*this,
                   {file_line("0001", "BUDGET.WK1"), field_line("A", "00000010009"), other[0], other[1],
                    view_line("BUDGET", "0001", "0001"), view_line("JOINED", "0002", "00010002"),
                    padded("L0002", 67) + "00", procedure_line("0002", "A", "C:\\QTA\\01030900.P01"),
                    procedure_line("0001", "B", "01030915.P02"), procedure_line("0001", "C", "..\\KEEP"),
                    procedure_line("0001", "D", "C:\\02011030.P01")});
  home.write("C/KEEP", "x");
  home.write("C/02011030.P01", "x");
  script().type("{Down}{Enter}{Enter}").see("cannot be removed yet").type(" ");
  // Enter alone takes the answer that keeps the view, and Right then Enter the one that removes
  // it.
  script().type("j{Enter}").see("Remove the marked view?").type("{Enter}").see("JOINED");
  script().type("j{Enter}{Right}{Enter}").not_see("JOINED");
  script().type("{Enter}").see("Remove the marked definition?").type("{Right}{Enter}{Esc}{Esc}");
  EXPECT_EQ(run(sheetimp_main), 0);
  EXPECT_EQ(records(worksheets), other);
  // Procedures A and B name files in C/QTA, with and without the full path, and both are deleted.
  // C and D point outside, so their records go and the files stay. The file in C/QTA that shares
  // its name with the one of D must stay too.
  EXPECT_THAT(names("*.P0?"), ElementsAre("02011030.P01"));
  EXPECT_TRUE(home.exists("C/KEEP") && home.exists("C/02011030.P01"));
}

// A program that reads the dictionary, as the query program does, keeps every rewrite away; nothing is begun.
TEST_F(WorksheetImport, RewritesTheDictionaryOnlyWhileNoOtherStationHasItOpen) {
  const Lines old = {file_line("0001", "BUDGET.WK1"), view_line("BUDGET", "0001", "0001")};
  write_dictionary(*this, old);
  test::TestStation reader(home);
  const std::string in_use = "Another station is using the worksheet dictionary.";
  FileHandle held = *reader.files().open("DDWKSHT.DAT", {Access::read, Sharing::deny_all});
  script().see(in_use).see("ddwksht.dat").type(" ");
  EXPECT_EQ(run(sheetimp_main), 0) << "the dictionary is another program's alone";

  // Without this the next open would fail: the right side of the assignment runs first, while the
  // old handle still shuts everyone out.
  held.reset();
  held = *reader.files().open("DDWKSHT.DAT", {});
  // The data file can now be shared for reading, so the program gets as far as the index, which it
  // would have to write.
  script().see(in_use).see("ddwksht.idx").type(" ");
  EXPECT_EQ(run(sheetimp_main), 0) << "the index that is missing cannot be rebuilt";
  EXPECT_FALSE(exists("DDWKSHT.IDX"));

  held.reset();
  script().then([&] { held = *reader.files().open("DDWKSHT.DAT", {}); });
  script().type("{Down}{Enter}").see(in_use).see("ddwksht.dat").type(" ");
  script().type(replace_first).see(in_use).type(" ");
  // The file is let go so that the question appears, and taken again before the answer. The check
  // therefore has to be made when the rewrite begins, not just when the removal is chosen.
  script().then([&] { held.reset(); }).type("{Down}{Enter}{Enter}").see("Remove the marked definition?");
  script().then([&] { held = *reader.files().open("DDWKSHT.DAT", {}); }).type("{Right}{Enter}").see(in_use);
  script().type(" {Esc}{Esc}");
  EXPECT_EQ(run(sheetimp_main), 0);
  EXPECT_EQ(records(worksheets), old);

  held.reset();
  // With the file free the same removal goes through, which shows that the refusals above came
  // from the other station.
  script().type("{Down}{Enter}{Enter}{Right}{Enter}{Esc}{Esc}");
  EXPECT_EQ(run(sheetimp_main), 0);
  EXPECT_EQ(records(worksheets), Lines{});
}

// One that works on the same dictionary, or in the same directory, while the first waits at its menu.
TEST_F(WorksheetImport, ASecondWorksheetImportIsTurnedAwayBeforeItBegins) {
  struct Attempt {
    const char* directory;
    const char* dictionary;
    const char* named;
  };
  // The first shares the dictionary from another directory and is stopped by the dictionary
  // itself. The second has its own dictionary but the same directory, and is stopped by the
  // working file ddwork.1.
  const Attempt attempts[] = {{"\\", "/dQTA\\DDWKSHT.DAT", "DDWKSHT.DAT"},
                              {"\\QTA", "/dOTHER.DAT", "ddwork.1"}};
  // Runs while the first program is still at its menu, before the Esc queued below lets it end.
  script().then([&] {
    for (const Attempt& attempt : attempts) {
      test::TestStation second(home);
      second.environment.set("PATH", "C:\\QTA");
      ASSERT_EQ(second.files().change_directory(attempt.directory), DosError::none);
      second.script().see("Another station is using the worksheet dictionary.").see(attempt.named).type(" ");
      EXPECT_EQ(second.run([&] { return sheetimp_main(second, {attempt.dictionary}); }), 0) << attempt.named;
    }
  });
  script().type("{Esc}");
  EXPECT_EQ(run(sheetimp_main), 0);
  EXPECT_THAT(names("*.DAT"), testing::Not(testing::Contains("OTHER.DAT")));
  EXPECT_EQ(read("DDWKSHT.DAT"), std::string(512, end_mark));
}

TEST_F(WorksheetImport, FindsItsTerminalAndItsFiles) {
  // With this file present the program asks for the terminal. An empty answer ends it with 0, and
  // terminal 7 needs a ZRCONFIG.D07, which is absent at first.
  write("TERMID.D@@", "");
  script().see("Terminal ID").type("{Enter}");
  EXPECT_EQ(run(sheetimp_main), 0);

  script().type("7{Enter}");
  EXPECT_EQ(run(sheetimp_main), 1);
  EXPECT_THAT(station.error_output(), HasSubstr("Please make note of what you have asked\n"));
  EXPECT_THAT(station.error_output(), HasSubstr("\nCode 1: 302,  Code 2: -4"));
  EXPECT_FALSE(exists("DDWORK.1") || exists("DDDELS.1"));

  home.write("D/ZRCONFIG.D07", "\r\n\r\n\r\n\r\n\r\n\r\n\r\n01\r\n");
  // PATH leads to the configuration on drive D, and ZRDD decides where the dictionary "mine" is
  // put. The name gets no extension; its index gets IDX.
  station.environment.set("PATH", "D:\\");
  station.environment.set("ZRDD", "D:\\");
  script().type("7{Enter}").then([&] { EXPECT_EQ(station.console().image()[4][0].attribute, 0x07); });
  script().type("{Down}{Enter}{Enter}{End}{Esc}{Esc}");
  EXPECT_EQ(run(sheetimp_main, {"/dmine"}), 0);
  EXPECT_THAT(names("D:\\MINE.*"), ElementsAre("MINE", "MINE.IDX"));

  // The terminal now comes from the environment, so no key is typed. The start then fails on a
  // keyword that is listed twice.
  station.environment.set("QTXID", "t1xx");
  write("ZRKWD.DAT", "00010000000TWICE\r\n00020000000TWICE\r\n");
  EXPECT_EQ(run(sheetimp_main), 1);
  EXPECT_THAT(station.error_output(), HasSubstr("Code 1: 303,  Code 2: -10"));
}

TEST_F(WorksheetImport, LeavesItsErrorReportOnTheRestoredTerminal) {
  write("SETUPZR.DAT", read("SETUPZR.DAT").substr(0, 700));
  test::Tmux tmux("cd " + test::shell_word(home.path("C/QTA")) + " && " +
                  test::shell_word(test::program_path("SHEETIMP.EXE")) + "; echo exit=$?");
  ASSERT_TRUE(tmux.see("exit=1"));
  EXPECT_THAT(tmux.screen(), HasSubstr("\nCode 1: 900,  Code 2: -2\n"));
  // The terminal must have left its alternate screen, or the report would vanish with it.
  EXPECT_EQ(tmux.query("#{alternate_on}"), "0");
}

}  // namespace
}  // namespace qta::addon
