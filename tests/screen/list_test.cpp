/*
 * Opens selection lists from their mark-up and checks the drawing, the answer to each key and the
 * codes for failure. With Y in the definition open() waits for a choice; with N it returns 0 at
 * once and choose_again() asks later. A list stays open after a choice, and its number cannot be
 * opened again before close_list().
 */
#include "tests/screen/screen_fixture.h"

namespace qta::test {
namespace {

class List : public ScreenTest {
 protected:
  int open(std::string_view keys, std::string_view definition) {
    int result = -1;
    play(keys, [&] { result = screen.open_list(definition, items); });
    return result;
  }

  // The empty text ends the list, so there are five choices and spare is not among them. The
  // bracketed 100 is left out of the display, whereas the bracket within a<b is shown.
  std::vector<std::string> items = {" A one <100>", " B two ", " C three ", " D four ",
                                    " E a<b ",      "",        "spare"};
};

constexpr std::string_view two_columns = "{   0}01Y00031010105250205ABCDE<< Pick >";

TEST_F(List, RunsDownEachColumnUnderACentredTitle) {
  EXPECT_EQ(open("{Down}{Enter}", two_columns), 2);
  EXPECT_EQ(station.row(4), "╔════════ Pick ═════════╗");
  EXPECT_EQ(station.row(5), "║  A one      D four    ║");
  EXPECT_EQ(station.row(6), "║  B two      E a<b     ║");
  EXPECT_EQ(station.row(7), "║  C three              ║");
  // 0x1F marks the letter that chooses an item. The chosen row has 0x17 with its two halves
  // exchanged, 0x71.
  EXPECT_EQ(attribute_at(5, 3), 0x1F);
  EXPECT_EQ(attribute_at(6, 3), 0x71);
}

TEST_F(List, AnswersEachKey) {
  // With three rows to a column, {Right} goes from 2 to 5 and from 4 round to 1, but stays on 3
  // because there is no item 6. A letter chooses at once, without {Enter}.
  const std::pair<const char*, int> cases[] = {{"{Enter}", 1},
                                               {"{Down}{Tab} {Enter}", 4},
                                               {"{Up}{Enter}", 5},
                                               {"{End}{Down}{Enter}", 1},
                                               {"{End}{Home}{Enter}", 1},
                                               {"{Down}{Right}{Enter}", 5},
                                               {"{Right*2}{Enter}", 1},
                                               {"{Left}{Enter}", 4},
                                               {"{Down*2}{Right}{Enter}", 3},
                                               {"z{F5}d", 4},
                                               {"{Esc}", 201},
                                               {"{PgUp}", 202},
                                               {"{PgDn}", 203},
                                               {"{F10}", key::f10},
                                               {"{Ctrl-PgDn}", key::ctrl_page_down},
                                               {"{Alt-G}", key::alt('G')}};
  for (auto [keys, result] : cases) {
    EXPECT_EQ(open(keys, two_columns), result) << keys;
    EXPECT_EQ(screen.close_list(two_columns), 0);
  }
}

TEST_F(List, CanBeDrawnNowAndChosenFromLater) {
  EXPECT_EQ(open("", "{8}02N030320101132001@@<Spaced>"), 0);
  EXPECT_TRUE(contains(station.row(8), "B two"));
  play("{Enter}{Down}{F8}{Enter}{Enter}", [&] {
    // The two digits after Y place the bar, and 00 leaves it where it stands: on 3 from the
    // opening definition, then on 4 after {Down}{F8}.
    EXPECT_EQ(screen.choose_again("02Y00"), 3);
    EXPECT_EQ(screen.choose_again("02Y"), key::f8);
    EXPECT_EQ(screen.choose_again("02Y00"), 4);
    EXPECT_EQ(screen.choose_again("02Y02"), 2);
  });
}

TEST_F(List, ScrollsToItemsBeyondItsWindow) {
  script.not_see("E a<b").type("{End}").see("E a<b").not_see("A one");
  EXPECT_EQ(open("{Enter}", "01Y00031010104200105<>"), 5);
}

TEST_F(List, FaultsCannotBeTakenForAChoice) {
  script.see("SYSTEM ERROR # 104");
  EXPECT_EQ(open("{Enter}", "01Y000310101xx200105<>"), list_result::not_chosen);
  // Row 01 is screen row 4 counted from 0, so row 22 would be 25, past the last row, 24.
  EXPECT_EQ(open("", "01N00031010122200105<>"), window_error::cannot_open);
  for (std::string number : {"01", "02", "03"}) EXPECT_EQ(open("", number + "N00031010107200105<>"), 0);
  EXPECT_EQ(open("", "03N00031010107200105<>"), window_error::already_open);
  // Three lists may be open at once, so a fourth is refused although its definition is sound.
  EXPECT_EQ(open("", "04N00031010107200105<>"), window_error::no_list);
  EXPECT_EQ(screen.choose_again("04Y00"), window_error::not_open);
  screen.open_window("040301010320<>");
  EXPECT_EQ(screen.choose_again("04Y00"), window_error::no_list);

  screen.close_list("01");
  items.clear();
  EXPECT_EQ(open("{Down}{Enter}{Esc}", "01Y00031010107200105<>"), list_result::escape);
}

}  // namespace
}  // namespace qta::test
