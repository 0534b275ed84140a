#include "screen/markup_reader.h"

#include "platform/console.h"
#include "screen/results.h"
#include "support/text.h"

namespace qta {

char MarkupReader::next() {
  const char character = peek();
  take(1);
  return character;
}

bool MarkupReader::accept(char character) {
  if (at_end() || peek() != character) return false;
  next();
  return true;
}

std::string_view MarkupReader::take(std::size_t count) {
  const std::string_view taken = rest_.substr(0, count);
  rest_.remove_prefix(taken.size());
  return taken;
}

std::string_view MarkupReader::take_until(std::string_view stops) { return take(rest_.find_first_of(stops)); }

int MarkupReader::number(int digits) {
  int value = 0;
  for (; digits > 0; --digits) {
    if (!is_digit(peek())) throw MarkupError{form_error::digit_expected};
    value = value * 10 + (next() - '0');
  }
  return value;
}

std::string MarkupReader::bracketed_text() {
  accept('<');
  const std::string_view text = take_until(">");
  accept('>');
  return std::string(text.substr(0, screen_columns));
}

}  // namespace qta
