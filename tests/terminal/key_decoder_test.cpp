#include "platform/terminal/key_decoder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/kd.h>
#include <linux/keyboard.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/terminal/keyboard.h"
#include "tests/harness/key_names.h"

namespace qta::test {
namespace {

struct Case {
  const char* terminal;
  std::string bytes;  // '%' stands for ESC
  const char* keys;
  ConsoleKeyMap key_map = ConsoleKeyMap::debian;
};

const Case cases[] = {
    {"xterm", "a\r\n\t\x7F\b\x03", "a{Enter}{Ctrl-Enter}{Tab}{Backspace*2}{Ctrl-C}"},
    {"xterm", "%[A%OB%[C%[D%[H%OF%[Z", "{Up}{Down}{Right}{Left}{Home}{End}{Shift-Tab}"},
    {"xterm", "%OP%OS%[15~%[17~%[21~", "{F1}{F4}{F5}{F6}{F10}"},
    {"xterm", "%[1;2P%[1;5R%[17;3~%[21;2~%O2Q", "{Shift-F1}{Ctrl-F3}{Alt-F6}{Shift-F10}{Shift-F2}"},
    {"xterm", "%[1;5D%[1;5H%[1;5F%[5;5~%[1;2A", "{Ctrl-Left}{Ctrl-Home}{Ctrl-End}{Ctrl-PgUp}{Up}"},
    {"xterm", "%[27;5;13~%[13;5u%[13;2u%[27;2;9~%[106;5u", "{Ctrl-Enter*2}{Enter}{Shift-Tab}{Ctrl-J}"},
    {"xterm", "%n%N%1%[27;3;107~%O", "{Alt-N*2}{Alt-1}{Alt-K}{Alt-O}"},
    {"xterm", "%OM%Op%Oy%On", "{Enter}09."},
    {"tmux", "%[1~%[2~%[3~%[4~%[5~%[6~", "{Home}{Ins}{Del}{End}{PgUp}{PgDn}"},
    {"rxvt", "%[7~%[8^%Oc%[a%[11~%[12^%[3$x", "{Home}{Ctrl-End}{Ctrl-Right}{Up}{F1}{Ctrl-F2}{Del}x"},
    {"putty", "%[14~%[23~%[34~%%[17~%OD%[D", "{F4}{Shift-F1}{Shift-F10}{Alt-F6}{Ctrl-Left}{Left}"},
    // The Linux console's default key map: F1 to F10, Shift with F1 to F8 as its F13 to F20, Alt-Tab,
    // F11, F12 and Pause, which stand for no key here, and Find, Select.
    {"linux", "%[[A%[[B%[[C%[[D%[[E%[17~%[18~%[19~%[20~%[21~", "{F1}{F2}{F3}{F4}{F5}{F6}{F7}{F8}{F9}{F10}"},
    {"linux", "%[25~%[26~%[28~%[29~%[31~%[32~%[33~%[34~",
     "{Shift-F1}{Shift-F2}{Shift-F3}{Shift-F4}"
     "{Shift-F5}{Shift-F6}{Shift-F7}{Shift-F8}"},
    {"linux", "%\t%[23~%[24~%[P%[1~%[4~", "{Shift-Tab}{Home}{End}"},
    // What its F21 and F22 send once they are given sequences as the README shows.
    {"linux", "%[20;2~%[21;2~", "{Shift-F9}{Shift-F10}"},
    // The kernel's own key map, where no other is loaded: Shift with F1 to F10 as its F11 to F20, which F11
    // and F12 share. It matters to no other terminal.
    {"linux", "%[23~%[24~%[25~%[26~%[28~%[29~%[31~%[32~%[33~%[34~",
     "{Shift-F1}{Shift-F2}{Shift-F3}{Shift-F4}{Shift-F5}{Shift-F6}{Shift-F7}{Shift-F8}{Shift-F9}{Shift-F10}",
     ConsoleKeyMap::kernel_default},
    {"linux", "%[[A%[21~%\t%[P", "{F1}{F10}{Shift-Tab}", ConsoleKeyMap::kernel_default},
    {"xterm", "%[23~%[34~", "{Shift-F1}{Shift-F10}", ConsoleKeyMap::kernel_default},
    // Esc by itself, also when typed ahead of other keys.
    {"xterm", "%", "{Esc}"},
    {"xterm", "%%%", "{Esc*3}"},
    {"xterm", "%\r%%[B", "{Esc}{Enter}{Esc}{Down}"},
    // Characters outside ASCII. The note shares its byte with Enter and must not act as it.
    {"xterm", "é£═", "\x82\x9C\xCD"},
    {"xterm", "a€😀♪\xC3z\x80\xC0\x8D", "az"},
    // Reports and broken sequences are not keys, and do not swallow the keys behind them.
    {"xterm", "%[?1;2ca%[200~b%[<0;1;1Mc%[99999999999999~d", "abcd"},
    {"xterm", "%[1;%[A%[1\r%[2", "{Up}{Enter}"},
};

std::vector<Key> decode(const Case& row, std::size_t bytes_per_read) {
  std::string bytes = row.bytes;
  for (char& byte : bytes) byte = byte == '%' ? '\033' : byte;
  KeyDecoder decoder(dialect_of(row.terminal), row.key_map);
  std::vector<Key> keys;
  for (std::size_t place = 0; place < bytes.size(); place += bytes_per_read) {
    decoder.feed(bytes.substr(place, bytes_per_read));
    while (const auto key = decoder.next()) keys.push_back(*key);
  }
  while (decoder.patience_milliseconds()) {
    for (auto key = decoder.give_up(); key; key = decoder.next()) keys.push_back(*key);
  }
  return keys;
}

TEST(KeyDecoder, GivesTheSameKeysHoweverTheBytesAreSplit) {
  for (const Case& row : cases) {
    for (std::size_t bytes_per_read = 1; bytes_per_read <= row.bytes.size(); ++bytes_per_read) {
      EXPECT_EQ(decode(row, bytes_per_read), parse_keys(row.keys)) << row.bytes << " by " << bytes_per_read;
    }
  }
}

// Whatever map the machine's console has loaded, what it sends for Shift-F1 is decoded as Shift-F1.
TEST(KeyDecoder, TakesTheConsolesOwnKeyMap) {
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  EXPECT_EQ(console_key_map(pipe_ends[0], TerminalDialect::linux_console), ConsoleKeyMap::debian);
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);

  const int console = ::open("/dev/tty0", O_RDONLY | O_NOCTTY);
  if (console < 0) GTEST_SKIP() << "this machine has no console to ask";
  const ConsoleKeyMap key_map = console_key_map(console, TerminalDialect::linux_console);
  constexpr unsigned char f1_key_code = 59;
  kbentry entry{.kb_table = K_SHIFTTAB, .kb_index = f1_key_code, .kb_value = 0};
  kbsentry function{};
  bool asked = ::ioctl(console, KDGKBENT, &entry) == 0 && KTYP(entry.kb_value) == KT_FN;
  if (asked) {
    function.kb_func = static_cast<unsigned char>(KVAL(entry.kb_value));
    asked = ::ioctl(console, KDGKBSENT, &function) == 0;
  }
  ::close(console);
  if (!asked) GTEST_SKIP() << "the console's key map cannot be read";
  const std::string sequence(reinterpret_cast<const char*>(function.kb_string));
  KeyDecoder decoder(TerminalDialect::linux_console, key_map);
  decoder.feed(sequence);
  EXPECT_EQ(decoder.next(), key::shift_function(1)) << sequence.substr(1);
}

TEST(KeyDecoder, WaitsOnlyBrieflyAfterEscButLongerInsideASequence) {
  KeyDecoder decoder(TerminalDialect::common);
  decoder.feed("\033");
  EXPECT_EQ(decoder.next(), std::nullopt);
  EXPECT_LT(decoder.patience_milliseconds().value(), 50);
  decoder.feed("[2");
  EXPECT_EQ(decoder.next(), std::nullopt);
  EXPECT_GT(decoder.patience_milliseconds().value(), 200);
}

}  // namespace
}  // namespace qta::test
