/*
 * Drives whole forms from their mark-up: moving between fields, the keys that end input, display
 * commands, colours and fault reports. fill() leaves the field and the key that ended input in
 * place, and passing place back resumes the form from there. Windows, registered variables and the
 * keys allowed for the next form carry over between calls, so the order of calls within a test
 * matters.
 */
#include <limits>
#include <random>

#include "tests/screen/screen_fixture.h"

namespace qta::test {
namespace {

using Form = ScreenTest;

// The second field hands every exit back to the program.
constexpr std::string_view three_fields = "{   0}[C]Codes:<A020101A{!2  @6}030101A040101>";

TEST_F(Form, ReportsWhereAndHowInputEnded) {
  struct Case {
    int start;
    const char* keys;
    int result, field;
    Key key;
  };
  // Start 0 means the first field. Result 0 is unchanged, 1 changed and 2 cancelled; the others
  // are the key itself. Movement wraps round: {Up} from field 1 reaches field 3, and {Tab} from
  // field 3 reaches field 1, where {F2} has no effect because field 2 alone names it.
  const Case cases[] = {
      {0, "{Esc}", 2, 1, key::escape},
      {0, "{Ctrl-Enter}", 0, 1, key::ctrl_enter},
      {0, "x{Enter}{Enter}", 1, 2, key::enter},
      {0, "{Up}{F10}", key::f10, 3, key::f10},
      {3, "{Tab}{F2}{Alt-Q}", key::alt('Q'), 1, key::alt('Q')},
      {0, "{Ctrl-End}{Ctrl-Home}{Ctrl-End}{Esc}", 2, 3, key::escape},
      {2, "{F10}{Alt-Q}{Alt-F6}{F2}", key::f2, 2, key::f2},
      {2, "{Up}", 2, 2, key::up},
      {2, "{Shift-Tab}", key::shift_tab, 2, key::shift_tab},
      {1, "{Alt-F6}{Esc}", 2, 1, key::escape},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.keys);
    char a = ' ', b = ' ', c = ' ';
    EXPECT_EQ(fill(each.keys, three_fields, {a, b, c}, {each.start}), FormResult{each.result});
    EXPECT_EQ(place.field, each.field);
    EXPECT_EQ(place.key, each.key);
  }
  // {Alt-F6} is pressed once in field 2 and once in field 1, and only the latter runs the shell.
  EXPECT_EQ(shells, 1);
}

TEST_F(Form, ResumesWithTheKeyThatTheProgramLetsPass) {
  char a = ' ', b = ' ', c = ' ';
  fill("{Enter}b{Enter}", three_fields, {a, b, c});
  screen.form("[M1001]Checked<>");

  // place still holds field 2 and {Enter}, which now moves on to field 3, so the c lands there.
  // What the program displayed in between stays on the screen.
  script.see("Checked");
  fill("c{F10}", three_fields, {a, b, c}, place);
  EXPECT_EQ(c, 'c');

  // The key that ended input is not taken a second time.
  fill("d{Esc}", three_fields, {a, b, c}, place);
  EXPECT_EQ(c, 'd');
}

TEST_F(Form, WithoutKeySetsCountsCentsAndAllowsItsKeysOnce) {
  char code = ' ';
  // form() counts cents where formkeys() does not: 995 shows as 9.95, and 12.3 is stored as 1230.
  // lookupkey() and startfield() hold for one form, so the second starts in field 1 and {F2} no
  // longer ends it.
  double cents = 995;
  screen.lookupkey();
  screen.startfield(2);
  script.see("9.95").see("F2-Look Up");
  play("12.3{F10}{F2}", [&] { EXPECT_EQ(screen.form("<A010101Q020108>", {code, cents}).code, key::f2); });
  EXPECT_EQ(cents, 1230);

  screen.menukey();
  play("x{F2}{F10}", [&] { EXPECT_EQ(screen.form("<A010101Q020108>", {code, cents}).code, key::f10); });
  EXPECT_EQ(code, 'x');
}

TEST_F(Form, TakesRegisteredVariablesFirstAndSpareOnesOnRequest) {
  char first = '1', second = '2', spare = '3';
  screen.formvars({first});
  // The false lets the left-over spare pass; too many variables are otherwise fault 11.
  EXPECT_FALSE(screen.formkeys(place, "<A010101A010201!", {second, spare}, false).failed);
  EXPECT_EQ(station.row(form_top), "12");
}

TEST_F(Form, LabelsEachKeyInItsPlaceOnTheBottomRow) {
  // The x names no key, so 3 labels are taken. The text for F2 is cut to 14 characters, and three
  // presses of {Ins} below leave insert mode on, shown by the I.
  EXPECT_EQ(screen.fkeylabels("2 F2 - Lookup and much more|*0Shft F10 - Home|x|0 F10 - Done"), 3);
  char code = ' ';
  fill("{Ins}{Ins}{Ins}{Enter}", "<A{2 0*0}010101>", {code});
  EXPECT_EQ(station.row(key_line), " F1-Help   F2 - Lookup an" + blanks(33) + "Shft F10 - Home I");
}

TEST_F(Form, ObeysDisplayCommands) {
  int number = 42;
  screen.form("[M0101]first line[R]second line[R]third<>");
  // Columns count from 1, and 00 means the current position. The a goes to column 4, S03 skips 5
  // to 7, b lands in 8 and M0000 leaves c in 9. The field three wide right after d in column 12
  // puts 42 in 14 and 15.
  screen.form("[M0106Z]![M0204K0101L]a[S03]b[M0000H]c[M0012W02B]d<N000003!", {number});
  EXPECT_EQ(station.row(form_top), "first!");
  EXPECT_EQ(station.row(form_top + 1), "seca   bc  d 42");
  EXPECT_EQ(station.row(form_top + 2), "");
  EXPECT_EQ(attribute_at(form_top + 1, 7), 0x17);
  EXPECT_EQ(attribute_at(form_top + 1, 8), 0x1F);
  EXPECT_EQ(attribute_at(form_top + 1, 14), 0x12);
  EXPECT_EQ(new_bells(), 1);

  // Row 00 goes on from the form before.
  screen.form("<N002002!", {number});
  EXPECT_EQ(station.row(form_top + 1), "seca   bc  d 42    42");
}

TEST_F(Form, ForgivesTheLooseTextsOfThePrograms) {
  std::string password = blanks(8);
  ASSERT_EQ(screen.open_window("080310301258<>"), 0);
  // The window has a single row inside, so row 03 falls on that one. Field column 18 is screen
  // column 30 + 18 = 48, or 47 counted from 0.
  script.see("║ ENTER PASSWORD:").then([&] { EXPECT_EQ(station.console().cursor(), (Cursor{10, 47})); });
  fill("{Enter}", "[W08M0302ZH]ENTER PASSWORD:[H]<I001808016>", {password});
  screen.close_window("08");

  ASSERT_EQ(screen.open_window("0308051075<>"), 0);
  EXPECT_FALSE(screen.form("[W08[M0103KH]NOT FOUND").failed);
  EXPECT_TRUE(contains(station.row(8), "║  NOT FOUND"));
  EXPECT_EQ(screen.close_window("0308051075<>"), 0);

  std::string nothing;
  EXPECT_EQ(fill("x{F10}", "<I{  0}007900040>", {nothing}).code, key::f10);

  // The dashes fill the row to its last column, and [R] must still go down one row, not two.
  screen.form("[C]" + std::string(screen_columns, '-') + "[R]next<>");
  EXPECT_EQ(station.row(form_top + 1), "next");
}

TEST_F(Form, BaseWindowOpensOnceBeneathTheOthersAndFollowsTheColours) {
  screen.message("080315102070<>", "", "Early message");
  screen.form("[M0101]Label<>");
  EXPECT_TRUE(contains(station.screen(), "Early message"));

  // The screen refers to the fixture's table, so the change shows at the next form, while the
  // label drawn earlier remains.
  colours[0][2] = 0x2F;
  screen.form("<>");
  EXPECT_EQ(station.row(form_top), "Label");
  EXPECT_EQ(attribute_at(form_top, 0), 0x2F);

  screen.reopen_base_window();
  EXPECT_EQ(colour_requests, 1);
  screen.formclose();
  screen.form("<>");
  EXPECT_EQ(colour_requests, 2);
}

TEST_F(Form, ReportsFaultsOnTheSystemErrorScreenAndKeepsTheVariables) {
  std::string text = "abc", empty;
  double large = 12345, no_number = std::numeric_limits<double>::quiet_NaN();
  // The error screen shows 100 more than the number returned: 4 appears as 104 and 151 as 251. It
  // swallows the x and goes away on {Enter}.
  const std::tuple<const char*, FormVariables, int> cases[] = {
      {"[M01x1]<>", {}, 4},        {"<Z010103>", {text}, 5},  {"<A010103", {text}, 5},
      {"<A010100>", {empty}, 6},   {"<N010115>", {large}, 6}, {"<N%010105>", {large}, 6},
      {"<A010104>", {text}, 8},    {"<O010104>", {large}, 9}, {"<Q010112>", {no_number}, 9},
      {"{1}<>", {}, 10},           {"{25678}<>", {}, 10},     {"{2", {}, 10},
      {"<A010103>", {}, 11},       {"<>", {text}, 11},        {"<N010103>", {text}, 11},
      {"[W05]Nowhere<>", {}, 151},
  };
  for (const auto& [markup, variables, number] : cases) {
    SCOPED_TRACE(markup);
    script.see("SYSTEM ERROR # " + std::to_string(100 + number) + " ");
    EXPECT_EQ(fill("x{Enter}", markup, variables), (FormResult{number, true}));
    EXPECT_FALSE(contains(station.screen(), "SYSTEM ERROR"));
  }

  // N takes no sign, so -5 fails, but only after the x has been typed over the a. The failure must
  // keep that edit from being stored.
  double negative = -5;
  script.type("x{Ctrl-Enter}").see("SYSTEM ERROR # 101");
  EXPECT_EQ(fill("{Enter}", "<A010103N020103>", {text, negative}), (FormResult{1, true}));
  EXPECT_EQ(text, "abc");
}

TEST_F(Form, DamagedMarkUpNeverOverrunsAnything) {
  const std::string samples[] = {"{!2 *0}[W03M0102KH]Name[RS05Z]:<C{ 8}020303101Q#030408D000000>",
                                 "{  0}04Y01021052617540203ABC<< TITLE >", "05!0301012580<TITLE>",
                                 "03[127]0213<text>"};
  constexpr std::string_view alphabet = "0011223456789[]<>{}! @*MWSRYNX\xFF";
  std::mt19937 random(4);
  script.tolerate_any_course().type("{Esc*9000}");
  play("", [&] {
    // round % 4 picks both the sample and the service it suits, and the fixed seed makes a failure
    // repeatable. The cut comes after the changes because it may leave an empty text, for which %
    // text.size() would divide by zero.
    for (int round = 0; round < 1500; ++round) {
      std::string text = samples[round % 4];
      for (int change = 0; change < 2; ++change)
        text[random() % text.size()] = alphabet[random() % alphabet.size()];
      if (round % 7 == 0) text.resize(random() % text.size());

      screen.open_window("030305051060<>");
      std::string name = "abc";
      double amount = 1.5;
      int date = 0;
      if (round % 4 == 0) screen.form(text, {name, amount, date});
      if (round % 4 == 1) screen.open_list(text, {"one", "two<1>", "three"});
      if (round % 4 == 2) screen.message(text, "", "A message of several words");
      if (round % 4 == 3) screen.write_text(text);
      screen.tidy_up();
    }
  });
}

}  // namespace
}  // namespace qta::test
