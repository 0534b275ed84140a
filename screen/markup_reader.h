#pragma once

#include <string>
#include <string_view>

namespace qta {

// A fault in a mark-up text or in its variables. The service shows it on the system-error screen.
struct MarkupError {
  int number;  // a form_error
};

// Ends a mark-up operation, which answers with the code and shows nothing.
struct WindowError {
  int code;  // a window_error
};

// Walks through a mark-up text, which must outlive it. Beyond the end it reads NULs.
class MarkupReader {
 public:
  explicit MarkupReader(std::string_view text) : rest_(text) {}

  bool at_end() const { return rest_.empty(); }
  std::string_view rest() const { return rest_; }
  char peek() const { return at_end() ? '\0' : rest_.front(); }
  char next();
  // Takes the character if it comes next.
  bool accept(char character);
  std::string_view take(std::size_t count);
  // Up to the first of the `stops`, which stays, or to the end.
  std::string_view take_until(std::string_view stops);

  // Throws MarkupError at a character that is not a digit.
  int number(int digits = 2);
  // "<text>", cut to 80 characters. A missing bracket is forgiven.
  std::string bracketed_text();

 private:
  std::string_view rest_;
};

}  // namespace qta
