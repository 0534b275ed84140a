/*
 * Checks the screen layer that the add-on programs draw and read their forms with: encoded screen
 * text, colours, the line editor, choice fields, pick lists, help pages and the library file that
 * holds the screens. Most tests queue keys, run one input function inside the station and compare
 * its result or the console image. Two of them compile a small library from text lines, so that
 * the layout, or the place of the damage, is known exactly.
 */
#include "addon/screens/input_loop.h"
#include "addon/screens/line_editor.h"
#include "addon/screens/pick_list.h"
#include "addon/screens/screen_text.h"
#include "install/addon_screens.h"
#include "tests/addon/installed_addon.h"

namespace qta::addon {
namespace {

struct Screens : AddonTest {
  // The keys must be queued before the station runs, since the action reads them as it goes. The
  // comma expression gives the station an exit code of 0 for an action that returns nothing.
  void with_keys(std::string_view keys, const std::function<void()>& action) {
    script().type(keys);
    station.run([&] { return action(), 0; });
  }

  ScreenLibrary screens{station, "setupzr", {.frame = 28}};
};

TEST_F(Screens, TextIsEncodedInRunsAndComesBack) {
  Console& console = station.console();
  console.fill(0, 0, 0, 79, {' ', 0x70});
  console.write(1, 0, "aaa\xFD\xFE\xFF", 0x1F);
  const ScreenImage before = console.image();
  // FF sets the attribute and FE starts a run of a count and a character: attribute 70, then 50
  // hex, which is 80, blanks.
  EXPECT_EQ(encode_screen_text(before, {0, 0, 0, 79}), "\xFF\x70\xFE\x50 ");
  // Three equal letters stay as they are, and FD goes before a text byte that is itself FD, FE or
  // FF. The attribute 1F is written in octal because a hexadecimal escape would swallow the
  // letters a after it.
  EXPECT_EQ(encode_screen_text(before, {1, 0, 1, 5}), "\xFF\037aaa\xFD\xFD\xFD\xFE\xFD\xFF");
  { const SavedArea saved(screens.display(), whole_screen); }
  EXPECT_EQ(console.image(), before);

  // A run of 80 is given an area of four cells, and then a run that breaks off before its
  // character is given two. The second clears the x in column 1 and leaves columns 2 and 3, hence
  // "y xx".
  draw_screen_text(screens.display(), {1, 0, 1, 3}, "\xFE\x50x");
  draw_screen_text(screens.display(), {1, 0, 1, 1}, "y\xFE\x02");
  EXPECT_THAT(station.row(1), testing::StartsWith("y xx"));
}

TEST_F(Screens, AMonochromeDisplayMapsColours) {
  screens.display().set_type(DisplayType::monochrome);
  // The bright bit stays (1F to 0F) and so does the blink bit (82 to 87), while a coloured
  // background goes. A white background stays and turns the foreground black (71 to 70).
  for (const auto& [colour, mono] : {std::pair{0x1F, 0x0F}, {0x17, 0x07}, {0x71, 0x70}, {0x82, 0x87}}) {
    EXPECT_EQ(screens.display().monoattr(colour), mono);
  }
}

TEST_F(Screens, TheLineEditorOvertypesInsertsAndFilters) {
  // The field holds six characters. In the third case x and y push f and e off the end, giving
  // xyabcd; Del closes up to xybcd and z overtypes the b, so Del has also ended insertion. In the
  // number case the letter, the second minus, the comma after the point and the second point are
  // refused.
  const struct {
    const char *kept, *keys;
    std::optional<std::string> result;
    InputType type = InputType::text;
    EditOptions options = {};
  } cases[] = {
      {"", "abcdefgh{Enter}", "abcdef"},
      {"hello", "J{Right}{Backspace}{Enter}", "J llo"},
      {"abcdef", "{Ins}xy{Del}z{Enter}", "xyzcd"},
      {"", "{Right*9}xy{Enter}", "     x"},
      {"kept", "x{Esc}", std::nullopt},
      {"too long", "", std::nullopt},
      {"", "-1a-,2.,.5{Enter}", "-1,2.5", InputType::number},
      {"secret", "ab{Del}{Ins}c{Enter}", "abc", InputType::text, {.hidden = true, .ends_at_cursor = true}},
  };
  for (const auto& edit : cases) {
    const InputDef input{.length = 6, .type = edit.type};
    with_keys(edit.keys, [&] { EXPECT_EQ(editfield(screens, input, edit.kept, edit.options), edit.result); });
  }
  // Left by the last case: the hidden field still shows six stars for abcret, although its result
  // ends at the cursor, after abc.
  EXPECT_EQ(station.row(0), "******");
}

TEST_F(Screens, ArrowsLeadToTheNeighbouringField) {
  const auto library = install::compile_screen_library(
      {"screen 1", "field 1", "field 2", "field 3", "field 4", "|[a] [b]", "|[c] [d]"});
  write("GRID.DAT", library.records);
  write("GRID.IDX", library.index);
  ScreenLibrary grid(station, "grid", {});
  // Where no field lies below or above, the arrow goes on in field order: Down twice leads from 1
  // to 3 to 4, and Right then Up from 1 to 2 and back to 1.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"{Up}{Left}{F2}x{Enter}", 1}, {"{Down}{Enter}", 3},      {"{Down*2}{Enter}", 4},
      {"{Right*2}{Down}{Enter}", 4}, {"{Right}{Up}{Enter}", 1}, {"{Down*2}{Left}{Enter}", 3},
      {"{Down}{Esc}", std::nullopt}};
  for (const auto& [keys, value] : cases) with_keys(keys, [&] { EXPECT_EQ(ask_choice(grid, 1), value); });
}

TEST_F(Screens, APickListIsWalkedPagedAndSearched) {
  // A page holds A to H in two columns of four, so Right adds four and PgDn eight: B, F, N. Nine
  // times Right from D passes H, L and P and stops at the last entry, R. A second Enter does not
  // take a mark away, and a letter that matches nothing does not move the bar.
  const std::pair<const char*, Lines> cases[] = {
      {"{Up}{Left}{Enter}{Enter}{Down*4}{Enter}{End}", {"A", "E"}},
      {"{Down}{Right}{Enter}{PgDn}{Enter}{PgUp}{Left}{Enter}{End}", {"B", "F", "N"}},
      {"{Down*3}{Right*9}{Enter}{End}", {"R"}},
      {"qz{Enter}z{Down}{Enter}cx{Backspace}d{Enter}{End}", {"D", "Q", "R"}}};
  for (const auto& [keys, expected] : cases) {
    PickList list;
    // The names go in backwards and A twice. The list sorts them and keeps one A, or four times
    // Down from A would not reach E.
    for (const char name : std::string("RQPONMLKJIHGFEDCBAA")) listadd(list, {name}, 0);
    script().see("More: PgDn").not_see("  I  ");
    with_keys(keys, [&] { EXPECT_TRUE(picklist(screens, list, two_columns, 29, PickMode::several)); });
    Lines marked;
    for (const PickNode& node : marked_entries(list)) marked.push_back(node.name);
    EXPECT_EQ(marked, expected) << keys;
  }
}

TEST_F(Screens, HelpTurnsItsPagesAndRestoresTheScreen) {
  ScreenImage before;
  // Queued ahead of F1, so the picture is taken while the choice screen is still uncovered.
  script().then([&] { before = station.console().image(); });
  script().type("{F1}{PgUp}").see("four steps").type("{PgDn}{Down}").see("a cell in date format");
  script().type("{Up}").see("four steps").type("{Esc}");
  script().then([&] { EXPECT_EQ(station.console().image(), before); });
  with_keys("{Esc}", [&] { ask_choice(screens, 92); });
}

TEST_F(Screens, EveryPageThatAScreenNamesHasText) {
  for (const std::string name : {"SETUPZR", "ZRTRAN", "PORTZR"}) {
    ScreenLibrary library(station, name, {});
    for (int number = 0; number < load<std::uint16_t>(read(name + ".IDX"), 0); ++number) {
      const ScreenRecord screen = library.load(number);
      std::vector<int> pages{screen.prev_page, screen.next_page, screen.input.help_screen};
      for (const FieldDef& field : screen.fields) pages.push_back(field.help_screen);
      for (const int page : pages) EXPECT_TRUE(page == no_screen || !library.load(page).body.empty()) << page;
    }
  }
}

TEST_F(Screens, ADamagedLibraryIsAnInternalError) {
  const auto [records, index] = install::compile_screen_library({"screen 1 rows 0-0", "field 0", "|[a]"});
  // The index is a two-byte count followed by four-byte offsets, so the offset of screen 1 is at 2
  // + 4 = 6. Cutting the index to 9 bytes, as below, takes the last byte of that offset.
  const std::size_t start = load<std::uint32_t>(index, 6);
  // The lambda holds its own copy of the records and alters a copy of that, so the damage of one
  // case does not reach the next.
  const auto changed = [whole = records](std::size_t offset, char byte) {
    return std::string(whole).replace(offset, 1, 1, byte);
  };
  const struct {
    std::string records, index;
    InternalError error;
  } cases[] = {
      {records, index.substr(0, 9), {IE_SCRINDEX, RC_SHORTREAD}},
      {records, std::string(2, '\0'), {IE_SCRNUM, 1}},
      {records.substr(0, records.size() - 1), index, {IE_SCREEN, RC_SHORTREAD}},
      {changed(start, 1), index, {IE_SCREEN, RC_SHORTREAD}},
      {changed(start, 9), index, {IE_SCREEN, RC_SHORTREAD}},
      {changed(start + 3, 25), index, {IE_SCREEN, RC_SHORTREAD}},
      {changed(records.size() - sizeof(FieldDef) - 1, 0), index, {IE_SCREEN, RC_SHORTREAD}},
  };
  for (const auto& damaged : cases) {
    write("BAD.DAT", damaged.records);
    write("BAD.IDX", damaged.index);
    const auto error = error_of([&] {
      ScreenLibrary library(station, "bad", {});
      ask_choice(library, 1);
    });
    EXPECT_EQ(error, damaged.error);
  }
}

}  // namespace
}  // namespace qta::addon
