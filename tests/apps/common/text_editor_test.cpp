/*
 * Checks the wrapping of text by itself, then the editing window that is built around it. The
 * first part feeds keys to WrappedText and compares rows and cursor; the second plays a dialogue
 * on a station and looks at the text, the return value and the key that ended the edit.
 */
#include "apps/common/text_editor.h"

#include <algorithm>

#include "apps/common/wrapped_text.h"
#include "tests/harness/key_names.h"
#include "tests/suite/program_test.h"

namespace qta::test {
namespace {

// Three rows of eight, with '|' between them and '_' for the fill character.
std::string picture_of(const WrappedText& text) {
  std::string picture = text.text();
  std::ranges::replace(picture, WrappedText::fill, '_');
  // The later mark goes in first, so that it does not shift the place of the earlier one.
  return picture.insert(16, "|").insert(8, "|");
}

TEST(WrappedText, KeepsWordsWholeThroughEveryChange) {
  // In rows of eight, "promptly" does not fit after "pay ", so four fill characters close the
  // first row. A word of twelve letters has to be split after eight. When the last row is full the
  // cursor stays at 23, and the final "e" of "five" replaces the "v".
  const struct {
    const char* before;
    const char* keys;
    const char* after;
    std::size_t cursor;
    bool insert = false;
  } cases[] = {
      {"", "pay promptly", "pay ____|promptly|        ", 16},
      {"", "pay this now", "pay this| now    |        ", 12},
      {"", "long-overdue", "long-___|overdue |        ", 15},
      {"", "unmistakably", "unmistak|ably    |        ", 12},
      {"", "one two three four five", "one two |three __|four fie", 23},
      {"pay promptly", "{Down}{End}{Backspace*4}", "pay proy|        |        ", 7},
      {"pay promptly", "{Down}{Backspace}", "paypromp|tly     |        ", 3},
      {"pay promptly", "{End}{Del}", "pay ____|romptly |        ", 8},
      {"pay promptly", "re", "repay __|promptly|        ", 2, true},
      {"pay promptly", "s", "say ____|promptly|        ", 1},
      {"aaaaaaa bbbbbbb cccccccd", "x", "xaaaaaaa| bbbbbbb| ccccccc", 1, true},
      {"pay promptly", "{Backspace}{Ctrl-Right}{Up*2}", "pay ____|promptly|        ", 16},
      {"pay promptly", "{F4}{Ctrl-Left}{Down*2}{Right}", "pay ____|promptly|        ", 1},
      {"pay promptly", "{Down}{F9}", "        |        |        ", 0},
  };
  for (const auto& each : cases) {
    WrappedText text(padded(each.before, 24), 8);
    for (Key pressed : parse_keys(each.keys)) {
      // Printable characters are typed in; the others are commands, which press() must recognize.
      if (pressed >= ' ' && pressed < key::extended) {
        text.type(static_cast<char>(pressed), each.insert);
      } else {
        EXPECT_TRUE(text.press(pressed));
      }
    }
    EXPECT_EQ(picture_of(text), each.after) << each.keys;
    EXPECT_EQ(text.cursor(), each.cursor) << each.keys;
    // Wrapping a finished text again must change nothing, or a stored text would shift each time
    // it was opened.
    EXPECT_EQ(WrappedText(text.text(), 8).text(), text.text()) << each.keys;
  }
}

class TextEditorTest : public ProgramTest {
 protected:
  EditWindowRecord window{
      6, 3, 2, 10, 3, EditWindowRecord::double_line, EditWindowRecord::edit, 0, "AROPTS.MSG", "258"};
  // Only the first 20 characters belong to the window; "kept" stands behind them and must come
  // back untouched.
  std::string text = padded("old", 20) + "kept";
};

TEST_F(TextEditorTest, EditsHelpsAndEndsOnlyWithItsOwnKeys) {
  script().see("╔══ Note ══╗").see("F10 - Done").type("{Left}{F5}{Ins}very {F1}").see("Just keep typing");
  // The x is pressed while the help is open, so it must not turn up in the text.
  script().type("x{Enter}").not_see("Just keep typing").see("║very old  ║").type("{F10}").not_see("Note");
  run_body([&](Runtime& rt) { EXPECT_EQ(txedit(rt, text, "|||0 F10 - Done", " Note ", window), 0); });
  EXPECT_EQ(text, padded("very old", 20) + "kept");
  EXPECT_EQ(window.end_key, key::f10);
  EXPECT_EQ(station.bells(), 1);
}

TEST_F(TextEditorTest, RefusesAWindowOffTheScreenAndSaysWhenThereIsNoHelp) {
  script().type("{F1}").see("No Help Found.").type("{Enter}{Esc}");
  run_body([&](Runtime& rt) {
    // A copy, so that the calls below still have a window that fits. The two refused calls take no
    // keys; the whole script belongs to the last one.
    EditWindowRecord too_low = window;
    too_low.height = 20;
    EXPECT_EQ(txedit(rt, text, "", "", too_low), -5);
    std::string empty;
    EXPECT_EQ(txedit(rt, empty, "", "", window), -10);
    window.help_key = "zzz";
    EXPECT_EQ(txedit(rt, text, "", "", window), 0);
  });
  // Escape and F10 both return 0, so the end key is what tells them apart.
  EXPECT_EQ(window.end_key, list_result::escape);
}

}  // namespace
}  // namespace qta::test
