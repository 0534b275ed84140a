/*
 * Follows coded texts from their files to the screen: parsing the index, laying out lines, and
 * showing them as message, help or system error. install() writes a text file with its matching
 * index. first_row_of() shows one text and closes window 08 again, since a message is refused
 * while its window is open.
 */
#include "screen/coded_texts.h"
#include "screen/text_layout.h"
#include "tests/screen/screen_fixture.h"

namespace qta::test {
namespace {

using Lines = std::vector<std::string>;
using namespace std::string_view_literals;

class Message : public ScreenTest {
 protected:
  void install(const std::string& name, const std::vector<std::pair<std::string, std::string>>& texts) {
    std::string file, index = "HDR\r\n" + std::to_string(texts.size()) + "\r\n";
    for (const auto& [code, text] : texts) {
      // The offset is where the text will start, so it is taken before the text is added. Text 1
      // with its @ and line end takes 9 bytes, which puts code 002 at 9.
      index += code + "\r\n" + std::to_string(file.size()) + "\r\n";
      file += text + "@\r\n";
    }
    home.write("C/QTA/" + name + ".MSG", file);
    home.write("C/QTA/" + name + ".NDX", index);
  }

  std::string first_row_of(std::string_view file, std::string_view code) {
    EXPECT_EQ(screen.message("08!0301010240<>", file, code), 0);
    const std::string row = trimmed(station.row(0));
    screen.close_window("08");
    return row;
  }
};

TEST(TextIndex, ReadsAsFarAsTheFileMakesSense) {
  using Entries = std::vector<TextIndexEntry>;
  // The sv suffix carries the text past its embedded zero byte. Code 0015 is cut to 001, the 7 is
  // found behind its equals sign, and the count of 2 stops the reading before 003.
  EXPECT_EQ(parse_text_index("HDR\0 2\r\n0015\n= 7\r\nA\r\n90\r\n003\n5"sv),
            (Entries{{"001", 7}, {"A", 90}}));
  EXPECT_EQ(parse_text_index("HDR\n99999999999999999999999\n001\n4\n002"), (Entries{{"001", 4}}));
  EXPECT_EQ(parse_text_index("no index at all"), Entries{});
}

TEST(TextLayout, BreaksBetweenWordsAndAtMarks) {
  EXPECT_EQ(lay_out_message("one two three  four~five\r\n\r\nabcdefghij\n", 7),
            (Lines{"one two", "three", "four", "five", "", "abcdefg", "hij"}));

  // In help a single line end joins like a blank, so one and two share a line. An empty line only
  // starts a new line, while ~~ also leaves an empty one.
  const HelpText help = lay_out_help("!Title\r\none\r\ntwo three\r\n\r\nfour~~five", 11);
  EXPECT_EQ(help.title, "Title");
  EXPECT_EQ(help.lines, (Lines{"one two", "three", "four", "", "five"}));
}

TEST_F(Message, ComesFromTheNamedFileOrFromTheProgram) {
  std::vector<std::pair<std::string, std::string>> many;
  for (int code = 1; code <= 300; ++code)
    many.emplace_back(zero_padded(code, 3), "Text " + std::to_string(code));
  install("MANY", many);
  install("OTHER", {{"001", "Other text\x1A and no more"}});

  EXPECT_EQ(first_row_of("MANY", "300"), "Text 300");
  EXPECT_EQ(first_row_of("MANY", "HDR"), "Error message not found.");
  // The index of MANY has been read by now and serves until another file is named; after OTHER,
  // the return to MANY fails. Just the base name of a path counts, so OTHER.TXT leads to
  // OTHER.MSG.
  home.remove("C/QTA/MANY.NDX");
  EXPECT_EQ(first_row_of("MANY", "001"), "Text 1");
  EXPECT_EQ(first_row_of("C:..\\QTA\\OTHER.TXT", "001"), "Other text");
  EXPECT_EQ(first_row_of("MANY", "001"), "Error message not found.");
  EXPECT_EQ(first_row_of("", "SYSCOMP.D@@ not found."), "SYSCOMP.D@@ not found.");
}

TEST_F(Message, IsCutAtTheLastRowOfItsWindow) {
  EXPECT_EQ(screen.message("080301010410<>", "", "one two three four five"), 0);
  EXPECT_EQ(station.row(1) + station.row(2), "║ one two║║ three  ║");
  EXPECT_EQ(screen.message_rows(), 2);
  EXPECT_EQ(screen.message("080301010410<>", "", "again"), window_error::already_open);
}

TEST_F(Message, HelpPagesAndReturnsToTheFieldOrList) {
  std::string pages = "!Long help\r\n";
  for (int line = 1; line <= 17; ++line) pages += "Line " + two_digits(line) + "~";
  install("HELP", {{"1AB", pages}, {"002", ""}});
  ASSERT_EQ(screen.open_help("HELP"), 0);

  std::string text = "  ";
  script.type("a{F1}").see("Long help").see("Line 16").not_see("Line 17").see("Press PgDn for more");
  script.type("{PgDn}").see("Line 17").not_see("Line 16").not_see("PgDn");
  script.type("{PgDn}{Enter}").not_see("Long help");
  // Help code 1ab finds 1AB, and typing goes on where {F1} interrupted it.
  fill("b{Enter}", "<A0101021ab>", {text});
  EXPECT_EQ(text, "ab");

  // Code 002 has an empty text and 003 is not in the file, which gives two different notices.
  script.type("{F1}").see("Help Message Not Found.").type("{Enter}{Down}{F1}").see("No Help Found.");
  play("{Enter}{Enter}", [&] {
    EXPECT_EQ(screen.open_list("01Y00031010104200102<>", {"a<002>", "b<003>"}), 2);
  });

  home.remove("C/QTA/HELP.NDX");
  EXPECT_EQ(screen.open_help("HELP"), -2);
  EXPECT_EQ(screen.open_help("NONE"), -1);
}

TEST_F(Message, SystemErrorScreenWaitsOnlyForUnusualErrors) {
  // Error 151 means that window 10 is not open yet. Once it is, 53 waits for a key, while 71 and
  // 72 return at once and can be called outside play().
  EXPECT_EQ(screen.syserror(53, 0), 151);
  screen.open_window("101003052475< SYSTEM ERROR >");
  script.see("* * * SYSTEM ERROR # 53 * * *").see("PRESS THE 'ENTER' KEY TO CONTINUE");
  play("x{Esc}", [&] { EXPECT_EQ(screen.syserror(53, 0), key::escape); });

  screen.syserror(71, 1);
  script.see("SYSTEM ERROR # 71").see("3. THE DISK IS WRITE PROTECTED.").not_see("unusual");
  play("{Enter}", [&] { screen.read_key(); });

  screen.syserror(72, -1);
  EXPECT_TRUE(contains(station.screen(), "PRINTER IS NOT READY"));
}

}  // namespace
}  // namespace qta::test
