/*
 * Translates between code page 437 bytes and UTF-8 by way of Unicode characters. Outward, glyph_of
 * picks the picture for a byte and append_glyph encodes it. Inward, first_utf8_character decodes
 * one character and code_page_byte searches the same glyph tables backwards, so a table's order is
 * what defines the bytes.
 */
#include "platform/code_page.h"

#include <bit>

namespace qta {
namespace {

constexpr std::u32string_view control_glyphs = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr std::u32string_view upper_glyphs =
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    U"áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ";
// A glyph's position is its byte, or its byte less 80h, so a lost or extra character would shift
// those after it.
static_assert(control_glyphs.size() == 32 && upper_glyphs.size() == 128);

constexpr unsigned char house_byte = 0x7F;
constexpr char32_t house_glyph = U'⌂';
constexpr unsigned char first_upper_byte = 0x80;

constexpr int continuation_bits = 6;
constexpr char continuation(char32_t bits) { return static_cast<char>(0x80 | (bits & 0x3F)); }
constexpr bool is_continuation(char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

char32_t glyph_of(char character) {
  const auto byte = static_cast<unsigned char>(character);
  if (byte < control_glyphs.size()) return control_glyphs[byte];
  if (byte >= first_upper_byte) return upper_glyphs[byte - first_upper_byte];
  return byte == house_byte ? house_glyph : byte;
}

std::optional<char> code_page_byte(char32_t character) {
  // ASCII goes first, so a control code passes unchanged, while its picture is found in the table
  // further down.
  if (character < first_upper_byte) return static_cast<char>(character);
  if (character == house_glyph) return static_cast<char>(house_byte);
  if (auto place = upper_glyphs.find(character); place != upper_glyphs.npos) {
    return static_cast<char>(first_upper_byte + place);
  }
  if (auto place = control_glyphs.find(character); place != control_glyphs.npos)
    return static_cast<char>(place);
  return std::nullopt;
}

void append_glyph(std::string& utf8, char character) {
  const char32_t glyph = glyph_of(character);
  if (glyph < 0x80) {
    utf8 += static_cast<char>(glyph);
  } else if (glyph < 0x800) {
    utf8 += {static_cast<char>(0xC0 | glyph >> continuation_bits), continuation(glyph)};
  } else {
    // Three bytes are enough, as every glyph lies below 10000h. The smiling face 263Ah becomes E2
    // 98 BA.
    utf8 += {static_cast<char>(0xE0 | glyph >> 2 * continuation_bits),
             continuation(glyph >> continuation_bits), continuation(glyph)};
  }
}

std::string to_utf8(std::string_view text) {
  std::string utf8;
  for (char character : text) append_glyph(utf8, character);
  return utf8;
}

std::string from_utf8(std::string_view utf8) {
  std::string text;
  while (!utf8.empty()) {
    const Utf8Character character = first_utf8_character(utf8);
    text += character.byte.value_or('?');
    // A character cut off at the end has length 0. Dropping all that is left gives one '?' and
    // lets the loop end.
    utf8.remove_prefix(character.length == 0 ? utf8.size() : character.length);
  }
  return text;
}

Utf8Character first_utf8_character(std::string_view utf8) {
  if (utf8.empty()) return {};
  const auto lead = static_cast<unsigned char>(utf8[0]);
  // The leading one bits of the first byte give the length: C3h has two, so C3 87 decodes to C7h.
  const std::size_t length = std::countl_one(lead);
  if (length == 0) return {1, utf8[0]};
  if (length == 1 || length > 4) return {1, std::nullopt};

  char32_t character = lead & (0x7F >> length);
  for (std::size_t place = 1; place < length; ++place) {
    if (place == utf8.size()) return {};
    // Only the bytes before the intruder are used up, so in E2 41 the letter A is still read.
    if (!is_continuation(utf8[place])) return {place, std::nullopt};
    character = character << continuation_bits | (utf8[place] & 0x3F);
  }
  // C1 81 would decode to 41h; ASCII written in more than one byte counts as malformed.
  const bool overlong_ascii = character < 0x80;
  return {length, overlong_ascii ? std::nullopt : code_page_byte(character)};
}

}  // namespace qta
