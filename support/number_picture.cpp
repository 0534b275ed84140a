#include "support/number_picture.h"

#include <algorithm>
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

Picture parse_picture(std::string_view text) {
  const auto end_of = [text](std::string_view characters, std::size_t from) {
    return std::min(text.find_first_not_of(characters, from), text.size());
  };
  const std::size_t start = std::min(text.find('#'), text.size());
  std::size_t end = end_of("#,", start);

  Picture picture{.before = text.substr(0, start), .grouped = contains(text.substr(start, end - start), ",")};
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

void group_thousands(std::string& digits) {
  for (std::size_t place = std::min(digits.find('.'), digits.size()); place > 3;) {
    place -= 3;
    digits.insert(place, ",");
  }
}

std::string printed(double value, std::chars_format format, int precision) {
  char buffer[400];  // the largest double has 309 digits
  return {buffer, std::to_chars(buffer, std::end(buffer), value, format, precision).ptr};
}

}  // namespace

std::string decimal_text(double value, int decimals) {
  const double rounded = ROUNDNUM(value, decimals);
  return printed(std::isfinite(rounded) ? rounded : value, std::chars_format::fixed, decimals);
}

std::string format_number(std::string_view picture_text, double value) {
  const Picture picture = parse_picture(picture_text);
  std::string digits = decimal_text(value, picture.decimals);
  const bool negative = digits.starts_with('-');
  if (negative) digits.erase(0, 1);
  if (picture.grouped) group_thousands(digits);
  if (negative && !picture.trailing_sign) digits.insert(0, "-");

  std::string text(picture.before);
  text += right_aligned(digits, std::max(picture.width, digits.size()));
  if (picture.trailing_sign) text += negative ? '-' : ' ';
  return text.append(picture.after);
}

std::string number_text(double value) {
  return value == 0 ? "0" : printed(value, std::chars_format::general, 15);
}

double leading_decimal(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  if (text.starts_with('+')) text.remove_prefix(1);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  return std::isfinite(value) ? value : 0;
}

Line& Line::text(std::string_view text) {
  text_.append(text);
  return *this;
}

Line& Line::tab(std::size_t column) {
  text_.erase(text_.find_last_not_of(' ') + 1);
  text_.resize(text_.size() < column ? column - 1 : text_.size() + 1, ' ');
  return *this;
}

}  // namespace qta
