#pragma once

#include <string>
#include <string_view>

// Numbers as text, for reports and messages.

namespace qta {

// A number under a picture such as "###,###.##-": '#' is a digit's place, a comma among them groups the
// thousands, '.' begins the decimals, and a '-' straight after them holds the sign; without that the sign
// goes in front of the digits. What stands before and behind the number's places is copied. A number that
// is too large for its places takes more, since a report must never show a wrong figure.
std::string format_number(std::string_view picture, double value);
// The same, put at the end of the text.
void append_number(std::string& text, std::string_view picture, double value);

// With exactly that many decimals and no padding: "-12.50".
std::string decimal_text(double value, int decimals);

// As short as it can be, to 15 significant digits: "8", "-0.25".
std::string number_text(double value);

// The decimal number at the start of the text, after blanks; 0 when there is none.
double leading_decimal(std::string_view text);

// A report line, built from left to right:  Line().text(code).tab(20).number("####.##-", amount)
class Line {
 public:
  Line& text(std::string_view text);
  // Moves to a column, counted from 1. A line that is already past it goes on after one blank.
  Line& tab(std::size_t column);
  Line& number(std::string_view picture, double value) {
    append_number(text_, picture, value);
    return *this;
  }
  Line& repeat(char character, std::size_t count) { return text(std::string(count, character)); }

  operator std::string_view() const { return text_; }
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

}  // namespace qta
