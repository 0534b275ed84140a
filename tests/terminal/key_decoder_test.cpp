#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include "tests/harness/key_names.h"

namespace qta::test {
namespace {

struct Case {
  const char* terminal;
  std::string bytes;  // '%' stands for ESC
  const char* keys;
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
  KeyDecoder decoder(dialect_of(row.terminal));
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
