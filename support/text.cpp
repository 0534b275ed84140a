/*
 * Pads, cuts, trims, splits and compares text, giving back new strings and leaving the caller's
 * text alone. Trimming takes off blanks but no tabs or line ends. Starts and widths are clamped
 * before use, so empty, all-blank and overlong text needs no branch of its own.
 */
#include "support/text.h"

#include <algorithm>
#include <charconv>

namespace qta {

// A negative count would turn into a huge size, hence the floor of 0.
std::string blanks(int count) { return std::string(std::max(count, 0), ' '); }

std::string padded(std::string_view text, std::size_t width) {
  std::string result(text);
  result.resize(width, ' ');
  return result;
}

std::string right_aligned(std::string_view text, std::size_t width) {
  // Cutting first keeps the subtraction below from wrapping round.
  text = text.substr(0, width);
  return std::string(width - text.size(), ' ').append(text);
}

std::string centred(std::string_view text, std::size_t width) {
  text = text.substr(0, width);
  // "abc" in 6 places gets 3 / 2 = 1 blank on the left, and padded adds the other two.
  return padded(std::string((width - text.size()) / 2, ' ').append(text), width);
}

std::string trimmed(std::string_view text) { return trimmed_right(slice(text, text.find_first_not_of(' '))); }

std::string trimmed_right(std::string_view text) {
  // For blank text npos + 1 wraps to 0, which gives an empty result.
  return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

bool is_blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

std::string slice(std::string_view text, std::size_t start, std::size_t length) {
  return std::string(text.substr(std::min(start, text.size()), length));
}

std::vector<std::string> split(std::string_view text, char separator) {
  // Starting with one piece means that empty text gives one empty piece, and a separator at the
  // end adds another.
  std::vector<std::string> pieces(1);
  for (char character : text) {
    if (character == separator) {
      pieces.emplace_back();
    } else {
      pieces.back() += character;
    }
  }
  return pieces;
}

std::string capitals(std::string_view text) {
  std::string result(text);
  for (char& character : result) character = capital(character);
  return result;
}

bool equal_ignoring_case(std::string_view first, std::string_view second) {
  return capitals(first) == capitals(second);
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), is_digit);
}

std::string zero_padded(std::int64_t number, std::size_t width) {
  // The zeros in front make the text at least `width` long: 7 at width 2 becomes "007" and then
  // "07", while 123 gives "23".
  const std::string digits = std::string(width, '0') + std::to_string(number);
  return digits.substr(digits.size() - width);
}

int leading_number(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  if (text.starts_with('+')) text.remove_prefix(1);
  int number = 0;
  // On no digits, or a number too large for an int, from_chars leaves the 0 in place.
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number;
}

}  // namespace qta
