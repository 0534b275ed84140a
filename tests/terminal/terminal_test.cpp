/*
 * Runs terminal_probe in a tmux window and judges it from outside, by its screen, its exit status
 * and marker files. Each test has its own directory, where the probe starts and where the two
 * leave files for each other. The shell line around the probe prints the status and whether the
 * terminal mode came back, and expect_restored() waits for that line. Output arrives late, so
 * tests await a text before they compare rows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/harness/locations.h"
#include "tests/harness/tmux.h"

namespace qta::test {
namespace {

using testing::HasSubstr;
using testing::Not;

class Terminal : public testing::Test {
 protected:
  // mkdtemp writes the real name over the X's, so the member must be a writable string.
  Terminal() { EXPECT_NE(mkdtemp(directory_.data()), nullptr); }
  ~Terminal() override { std::filesystem::remove_all(directory_); }

  // Runs the probe, then says how it ended and whether the terminal's mode is as it was.
  std::string probe(const std::string& rest = "", const std::string& front = "") const {
    // The front part stands right before the probe, so it can set a variable, delay it or feed it
    // a pipe. The status is saved at once because the next command replaces $?.
    return "cd " + shell_word(directory_) + "; ulimit -c 0; mode=$(stty -g); echo earlier text; " + front +
           shell_word(build_path("bin/terminal_probe")) + ' ' + rest +
           "; code=$?; [ $(stty -g) = $mode ] && state=restored || state=spoilt; echo exit=$code $state.";
  }

  bool exists(const std::string& name) const { return std::filesystem::exists(directory_ + '/' + name); }
  void let_work_end() const { std::ofstream(directory_ + "/go-on").flush(); }

  static void expect_restored(Tmux& tmux) {
    // A failed assertion leaves this function, not the test that called it.
    ASSERT_TRUE(tmux.see("exit="));
    EXPECT_TRUE(tmux.see(" restored."));
    EXPECT_EQ(tmux.query("other screen #{alternate_on}, cursor #{cursor_flag}, wrap #{wrap_flag}"),
              "other screen 0, cursor 1, wrap 1");
  }

 private:
  std::string directory_ = testing::TempDir() + "qta-terminal-XXXXXX";
};

TEST_F(Terminal, ShowsLinesAndColoursTakesKeysAndIsRestored) {
  Tmux tmux(probe());
  ASSERT_TRUE(tmux.see("corner"));
  EXPECT_EQ(tmux.row(0), "╔═╗");
  EXPECT_EQ(tmux.row(1), "data ←[2J•♪");
  EXPECT_EQ(tmux.row(2), "");
  EXPECT_EQ(tmux.row(24), std::string(74, ' ') + "corner");
  EXPECT_THAT(tmux.coloured_screen(), HasSubstr("\033[93m\033[44m╔═╗"));
  tmux.wait_until("the cursor", [&] { return tmux.query("#{cursor_y},#{cursor_x}") == "3,7"; });

  tmux.type(
      "é;{Enter}{Ctrl-Enter}{Ctrl-C}{Ctrl-Z}{Ctrl-S}{Backspace}{Shift-F10}{Alt-F6}{Ctrl-Home}{Alt-N}{Esc}n");
  tmux.run({"send-keys", "Escape"});
  // Esc followed by n must give 27 110 and not 305, which is Alt-N. Ctrl-C, Ctrl-Z and Ctrl-S
  // arrive as plain keys.
  ASSERT_TRUE(tmux.see("keys: 130 59 13 10 3 26 19 8 349 365 375 305 27 110 27."));

  tmux.type("q");
  expect_restored(tmux);
  EXPECT_EQ(tmux.row(0), "earlier text");
  EXPECT_EQ(tmux.row(1), "exit=0 restored.");
}

TEST_F(Terminal, IsRestoredAfterACrashWithItsReportReadable) {
  const std::pair<const char*, const char*> crashes[] = {
      {"S", ""},
      {"A", ""},
      {"X", "exit=3"},
      {"T", "nobody catches this"},
#ifdef __SANITIZE_ADDRESS__
      {"H", "ERROR: AddressSanitizer"},
      {"U", "signed integer overflow"},
#endif
  };
  for (const auto& [key, report] : crashes) {
    SCOPED_TRACE(key);
    Tmux tmux(probe("", "ASAN_OPTIONS=symbolize=0 "), 200, 100);
    ASSERT_TRUE(tmux.see("corner"));
    tmux.type(key);
    expect_restored(tmux);
    // An empty report is found in every screen, so S and A check just that the status is not 0.
    EXPECT_THAT(tmux.screen(), testing::AllOf(HasSubstr(report), Not(HasSubstr("exit=0"))));
  }
}

TEST_F(Terminal, ShowsTheLastDrawingDuringSilentWorkAndLetsTheWorkOutliveAHangUp) {
  {
    // This window goes away at the end of the block, while the probe is still at work.
    Tmux tmux(probe());
    ASSERT_TRUE(tmux.see("corner"));
    tmux.type("w");
    ASSERT_TRUE(tmux.see("Please Wait..."));
  }
  let_work_end();
  // The window running true just lends its wait. The probe writes work-done before unwound, so the
  // former can then be checked at once.
  Tmux("true").wait_until("the program to unwind", [&] { return exists("unwound"); });
  EXPECT_TRUE(exists("work-done"));
}

TEST_F(Terminal, ARequestToEndUnwindsAtTheNextWait) {
  Tmux tmux(probe());
  ASSERT_TRUE(tmux.see("corner"));
  tmux.type("k");
  expect_restored(tmux);
  EXPECT_TRUE(exists("unwound"));
}

TEST_F(Terminal, ASmallWindowAsksToBeEnlarged) {
  Tmux tmux(probe(), 80, 24);
  ASSERT_TRUE(tmux.see("80 columns and 24 rows"));
  tmux.resize(80, 25);
  ASSERT_TRUE(tmux.see("corner"));
  EXPECT_THAT(tmux.screen(), Not(HasSubstr("enlarge")));

  tmux.resize(60, 30);
  ASSERT_TRUE(tmux.see("Please enlarge this window."));
  // The q must not reach the probe, which would then end with 0; 129 is its status after a
  // hang-up.
  tmux.type("q{Ctrl-C}");
  EXPECT_TRUE(tmux.see("exit=129 restored."));
}

TEST_F(Terminal, WithoutOneThereIsOneClearMessage) {
  Tmux tmux(probe("</dev/null"));
  ASSERT_TRUE(tmux.see("exit=1 restored."));
  EXPECT_EQ(tmux.row(1), "This program needs a terminal on its standard input and output.");
  EXPECT_EQ(tmux.row(2), "exit=1 restored.");
}

TEST_F(Terminal, IsLentToTheStreamsAndRedrawnAfterwards) {
  Tmux tmux(probe());
  ASSERT_TRUE(tmux.see("corner"));
  tmux.type("l");
  ASSERT_TRUE(tmux.see("Name?"));
  EXPECT_EQ(tmux.row(0), "earlier text");
  tmux.type("Zoë{Enter}");
  ASSERT_TRUE(tmux.see("Hello Zoë"));
  // The redraw may reach the terminal a moment after the greeting.
  ASSERT_TRUE(tmux.see("╔═╗"));
  EXPECT_EQ(tmux.row(0), "╔═╗");
}

// Until the program has the terminal, and while it lends it, the terminal turns Enter into a line feed,
// which is Ctrl-Enter to the program; typed ahead, it is still Enter.
TEST_F(Terminal, TakesEnterTypedAheadOfItAsEnter) {
  // The sleep holds the probe back, so these keys arrive before it has the terminal.
  Tmux tmux(probe("", "sleep 1; "));
  tmux.type("a{Enter}");
  ASSERT_TRUE(tmux.see("corner"));
  tmux.type("l");
  ASSERT_TRUE(tmux.see("Name?"));
  tmux.type("Zo{Enter}b{Enter}");
  ASSERT_TRUE(tmux.see("Hello Zo"));
  tmux.type("{Ctrl-Enter}");
  tmux.run({"send-keys", "Escape"});
  // Zo went to read_line, while b and its Enter, typed ahead, come back as keys 98 and 13.
  EXPECT_TRUE(tmux.see("keys: 97 13 108 98 13 10 27."));
  tmux.type("q");
  expect_restored(tmux);
}

TEST_F(Terminal, StreamsShowControlCodesAsGlyphsAndReportCtrlC) {
  Tmux tmux(probe("streams"));
  ASSERT_TRUE(tmux.see("£←[2J?"));
  tmux.type("abc{Enter}y");
  ASSERT_TRUE(tmux.see("line=abc"));
  ASSERT_TRUE(tmux.see("key=121"));
  tmux.type("{Ctrl-C}");
  EXPECT_TRUE(tmux.see("interrupted"));
  EXPECT_TRUE(tmux.see("exit=0 restored."));
}

TEST_F(Terminal, StreamsReadAPipeToItsEnd) {
  Tmux tmux(probe("streams", "printf 'abc\\r\\nn' | "));
  // The line ends in CR LF, yet neither comes out as a key: 110 is the n.
  EXPECT_TRUE(tmux.see("line=abc\nkey=110\nended\nexit=0"));
}

}  // namespace
}  // namespace qta::test
