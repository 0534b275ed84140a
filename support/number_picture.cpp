/*
 * Turns doubles into text under a picture, and text back into doubles. append_number splits the
 * picture into literal text and places, takes the digits from the same rounding helper as
 * decimal_text, then adds blanks, sign and commas. The digits lie in a buffer on the caller's
 * stack and are passed about as views, so that buffer must outlive them.
 */
#include "support/number_picture.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "support/rounding.h"
#include "support/text.h"

namespace qta {
namespace {

// The places of a picture's number, and the literal text around them.
struct Picture {
  std::string_view before;
  std::string_view after;
  std::size_t width = 0;
  int decimals = 0;
  bool grouped = false;
  bool trailing_sign = false;
};

// "###,###.##-" gives width 10 (seven places, the point, two decimals), decimals 2, grouped and a
// trailing sign; the sign's place is not part of the width.
Picture parse_picture(std::string_view text) {
  const auto end_of = [text](std::string_view characters, std::size_t from) {
    // A run that reaches the end of the picture gives npos, which is brought down to the size so
    // that the substr calls below cannot throw.
    return std::min(text.find_first_not_of(characters, from), text.size());
  };
  const std::size_t start = std::min(text.find('#'), text.size());
  std::size_t end = end_of("#,", start);

  Picture picture{.before = text.substr(0, start), .grouped = contains(text.substr(start, end - start), ",")};
  // A point counts as the decimal point if a '#' follows it; in "##." it is literal text behind
  // the number.
  if (text.substr(end).starts_with(".#")) {
    const std::size_t first_decimal = end + 1;
    end = end_of("#", first_decimal);
    picture.decimals = static_cast<int>(end - first_decimal);
  }
  picture.width = end - start;
  picture.trailing_sign = text.substr(end).starts_with('-');
  picture.after = text.substr(end + (picture.trailing_sign ? 1 : 0));
  return picture;
}

// A double's digits, at most 309 before the point and what the decimals ask for after it.
using DigitBuffer = std::array<char, 400>;

std::string_view printed(DigitBuffer& buffer, double value, std::chars_format format, int precision) {
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
  return {buffer.data(), result.ptr};
}

std::string_view rounded_digits(DigitBuffer& buffer, double value, int decimals) {
  // Rounding first sends halves away from zero: 0.125 to two places gives 0.13, where to_chars
  // alone would give 0.12.
  const double rounded = ROUNDNUM(value, decimals);
  // Scaling a huge value, such as 1e308 by 100, overflows to infinity; the value is then printed
  // as it is.
  return printed(buffer, std::isfinite(rounded) ? rounded : value, std::chars_format::fixed, decimals);
}

}  // namespace

std::string decimal_text(double value, int decimals) {
  DigitBuffer buffer;
  return std::string(rounded_digits(buffer, value, decimals));
}

void append_number(std::string& text, std::string_view picture_text, double value) {
  const Picture picture = parse_picture(picture_text);
  DigitBuffer buffer;
  std::string_view digits = rounded_digits(buffer, value, picture.decimals);
  // The sign is read after rounding, so -0.001 under two decimals shows as 0.00 without a minus.
  const bool negative = digits.starts_with('-');
  if (negative) digits.remove_prefix(1);
  const std::size_t whole = std::min(digits.find('.'), digits.size());
  const std::size_t commas = picture.grouped && whole > 3 ? (whole - 1) / 3 : 0;
  const bool leading_sign = negative && !picture.trailing_sign;
  const std::size_t shown = digits.size() + commas + (leading_sign ? 1 : 0);

  text.append(picture.before);
  // -1234.5 under "###,###.##-" has digits "1234.50" and one comma, 8 characters for 10 places, so
  // two blanks come first: "  1,234.50-".
  if (shown < picture.width) text.append(picture.width - shown, ' ');
  if (leading_sign) text += '-';
  for (std::size_t place = 0; place < whole; ++place) {
    if (place > 0 && commas > 0 && (whole - place) % 3 == 0) text += ',';
    text += digits[place];
  }
  text.append(digits.substr(whole));
  // A number that is not negative gets a blank here, which keeps the columns of a report in line.
  if (picture.trailing_sign) text += negative ? '-' : ' ';
  text.append(picture.after);
}

std::string format_number(std::string_view picture, double value) {
  std::string text;
  append_number(text, picture, value);
  return text;
}

std::string number_text(double value) {
  DigitBuffer buffer;
  // Zero is a case of its own because negative zero would print as "-0".
  return value == 0 ? "0" : std::string(printed(buffer, value, std::chars_format::general, 15));
}

double leading_decimal(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  // from_chars takes a minus but no plus. It leaves the value at 0 when it finds no number or one
  // out of range, and in fixed format "1e5" reads as 1.
  if (text.starts_with('+')) text.remove_prefix(1);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // from_chars also accepts "inf" and "nan", which count here as no number.
  return std::isfinite(value) ? value : 0;
}

Line& Line::text(std::string_view text) {
  text_.append(text);
  return *this;
}

Line& Line::tab(std::size_t column) {
  text_.erase(text_.find_last_not_of(' ') + 1);
  // "AB" moved to column 5 grows to four characters, so the next one lands in column 5. Blanks at
  // the end were dropped first and do not count as being past the column.
  text_.resize(text_.size() < column ? column - 1 : text_.size() + 1, ' ');
  return *this;
}

}  // namespace qta
