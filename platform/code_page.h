#pragma once

#include <optional>
#include <string>
#include <string_view>

// Code page 437, in which the screen, the keys and the files hold their text, and the host's UTF-8.

namespace qta {

// What the screen shows for a byte. Control codes are pictures, and 00h and FFh are plain blanks.
char32_t glyph_of(char character);
// The byte that stands for a character. ASCII, control codes included, stands for itself.
std::optional<char> code_page_byte(char32_t character);

void append_glyph(std::string& utf8, char character);
// Every byte as its glyph, so the result never holds a control code.
std::string to_utf8(std::string_view text);
// A character that the code page lacks, or a malformed one, becomes '?'.
std::string from_utf8(std::string_view utf8);

struct Utf8Character {
  std::size_t length = 0;    // 0 when the bytes end before the character does
  std::optional<char> byte;  // nothing when it is malformed or the code page lacks it
};
Utf8Character first_utf8_character(std::string_view utf8);

}  // namespace qta
