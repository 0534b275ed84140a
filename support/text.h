#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Blank-padded text, as records and screens hold it. Only A to Z count as letters.

namespace qta {

// The drawing of the Enter key in code page 437.
inline const std::string enter_symbol = "\x11\xC4\xC4\xD9";

std::string blanks(int count);
// Each gives exactly `width` characters; longer text loses its end. Centring puts an odd blank on the right.
std::string padded(std::string_view text, std::size_t width);
std::string right_aligned(std::string_view text, std::size_t width);
std::string centred(std::string_view text, std::size_t width);

std::string trimmed(std::string_view text);
std::string trimmed_right(std::string_view text);
bool is_blank(std::string_view text);
// Like substr, but a start beyond the end gives empty text.
std::string slice(std::string_view text, std::size_t start, std::size_t length = std::string_view::npos);
// The pieces between the separators, empty ones included.
std::vector<std::string> split(std::string_view text, char separator);

constexpr bool is_digit(int character) { return character >= '0' && character <= '9'; }
constexpr bool is_capital(int character) { return character >= 'A' && character <= 'Z'; }
constexpr bool is_letter(int character) {
  return is_capital(character) || (character >= 'a' && character <= 'z');
}
constexpr char capital(char character) {
  return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}
std::string capitals(std::string_view text);
bool equal_ignoring_case(std::string_view first, std::string_view second);
bool contains(std::string_view text, std::string_view part);
bool all_digits(std::string_view text);  // false for empty text

// The lowest `width` digits of a number that is not negative, with leading zeros.
std::string zero_padded(std::int64_t number, std::size_t width);
inline std::string two_digits(int number) { return zero_padded(number, 2); }
// The whole number at the start of the text, after blanks and a sign; 0 when there is none.
int leading_number(std::string_view text);

}  // namespace qta
