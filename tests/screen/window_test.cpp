/*
 * Checks overlapping text windows, the numbered window operations in mark-up, and the directory
 * path check. Windows keep their own contents and the stack decides what is seen, so the drawing
 * tests read rows of the station. The operation cases must run in their order, because a window
 * opened by one step is refused or closed by a later one. Screen positions count from 0 here but
 * from 1 in mark-up.
 */
#include "tests/screen/screen_fixture.h"

namespace qta::test {
namespace {

using Window = ScreenTest;

TEST_F(Window, CoversAndUncoversThoseBeneath) {
  WindowStack& stack = screen.windows();
  // Ten columns wide, so the border has room for 8 letters of the title.
  TextWindow* lower = stack.open({.bottom = 2, .right = 9, .title = "Much too long"});
  TextWindow* upper = stack.open({.top = 1, .left = 4, .bottom = 1, .right = 6, .border = Border::none});
  // Text for a covered window goes into its contents. Columns 4 to 6, where d, e and f belong,
  // show the blank upper window until that one is closed and updating is on again.
  lower->says(0, 0, "abcdefgh");
  EXPECT_EQ(station.row(0), "╔Much too╗");
  EXPECT_EQ(station.row(1), "║abc   gh║");

  stack.update_off();
  EXPECT_TRUE(stack.close(upper));
  EXPECT_EQ(station.row(1), "║abc   gh║");
  stack.update_on();
  EXPECT_EQ(station.row(1), "║abcdefgh║");
  EXPECT_EQ(stack.current(), lower);
}

TEST_F(Window, MovesOverALargerBufferAndScrolls) {
  WindowStack& stack = screen.windows();
  // Twelve characters in a view of ten: the view follows the writing and now begins at column 8.
  stack.open({.bottom = 0, .right = 9, .border = Border::none, .buffer_columns = 40})
      ->says(0, 0, "0123456789AB");
  EXPECT_EQ(station.row(0), "89AB");

  stack.open({.top = 1, .bottom = 2, .border = Border::none, .obeys_controls = true, .scrolls = true})
      ->says(0, 0, "one\r\ntwo\r\nthree");
  EXPECT_EQ(station.row(1) + station.row(2), "twothree");
}

TEST_F(Window, NumbersRunOutAndChooseColoursWhenAsked) {
  for (int number = 1; number <= WindowStack::capacity; ++number) {
    const TextWindow* window =
        screen.windows().open({.bottom = 2, .colour_group = WindowSpec::group_by_window_number});
    ASSERT_NE(window, nullptr);
    // The sample table gives group n the border n, so the border names the group: number 9 gives
    // group 10, and 10 starts again at 1.
    EXPECT_EQ(window->colours().border, number % 10 + 1);
  }
  EXPECT_EQ(screen.windows().open({}), nullptr);
}

TEST_F(Window, OperationsAnswerWithTheirCodes) {
  // Operation 4 opens, 5 writes and 6 closes. Numbers 00 and 11 are out of range, a bottom row of
  // 26 lies below the screen, and rows 1 to 2 leave nothing inside the border. Opening 05 twice
  // gives 150, closing it twice 151.
  const std::tuple<int, const char*, int> steps[] = {{4, "000301010520<>", 199},
                                                     {4, "110301010520<>", 199},
                                                     {4, "A10301010520<>", 160},
                                                     {4, "050301012620<>", 152},
                                                     {4, "050301010220<>", 152},
                                                     {5, "050101<x>", 151},
                                                     {4, "050301010520", 0},
                                                     {4, "050301010520<>", 150},
                                                     {6, "05", 0},
                                                     {6, "05", 151},
                                                     {9, "", 0}};
  for (auto [operation, given, result] : steps) {
    std::string text = given;
    EXPECT_EQ(screen.markup(operation, text), result) << given;
  }
  play("{Esc}{F2}", [&] {
    EXPECT_EQ(screen.read_key(), 201);
    EXPECT_EQ(screen.read_key(), 316);
  });
}

TEST_F(Window, TakesItsColoursAndTextFromMarkUp) {
  screen.open_window("019901010310<>");
  EXPECT_EQ(attribute_at(0, 0), 9);
  // After the ! comes the attribute itself, 23 or 0x17, in place of a colour group.
  screen.open_window("02!2305010510<>");
  EXPECT_EQ(attribute_at(4, 0), 23);

  // A [ inside the text is taken literally, and the empty text written afterwards blanks the row.
  screen.write_text("01[127]0102<a[b>");
  EXPECT_EQ(station.row(1), "║ a[b    ║");
  EXPECT_EQ(attribute_at(1, 2), 127);
  screen.write_text("010101<>");
  EXPECT_EQ(station.row(1), "║        ║");
}

TEST_F(Window, ChecksDirectoryPaths) {
  home.write("C/QTA/DATA.01/FILE", "");
  // 0 is an existing directory, 3 a well-formed path that is no directory, and 2 a path that
  // cannot be used. Names are limited to 8 and 3 characters, so NINECHARS and A.LONG fail. The
  // padding leaves room for the backslash that the check adds.
  const std::pair<const char*, int> cases[] = {{" c:\\qta\\data.01", 0},
                                               {"D:\\", 0},
                                               {"C:\\QTA\\NEW\\", 3},
                                               {"C:\\QTA\\DATA.01\\FILE", 3},
                                               {"Q:\\", 2},
                                               {"C:QTA", 2},
                                               {"C:\\A B", 2},
                                               {"C:\\NINECHARS", 2},
                                               {"C:\\A.LONG", 2},
                                               {"C:\\QTA\\..", 2},
                                               {"C:\\A\\\\B", 2},
                                               {"C:\\A+B", 2},
                                               {"", 2}};
  for (auto [given, result] : cases) {
    std::string path = padded(given, 30);
    EXPECT_EQ(screen.check_path(path), result) << given;
  }

  std::string roomy = " C:\\QTA ", tight = "C:\\QTA";
  EXPECT_EQ(screen.check_path(roomy), path_check::present);
  EXPECT_EQ(roomy, "C:\\QTA\\ ");
  EXPECT_EQ(screen.check_path(tight), path_check::invalid);
}

}  // namespace
}  // namespace qta::test
