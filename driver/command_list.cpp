/*
 * Cuts a command line into programs and their tails. The constructor tidies the driver's tail into
 * one string, and each take removes the part up to the next semicolon from its front, until
 * nothing is left or replace sets a new list.
 */
#include "driver/command_list.h"

#include <algorithm>

#include "support/text.h"

namespace qta::driver {
namespace {

constexpr std::size_t longest_program_name = 79;
constexpr std::size_t longest_tail = 126;

// Without the cast, characters above 127 would be negative where char is signed, and would count
// as separators.
bool separates(char character) { return static_cast<unsigned char>(character) <= ' '; }

std::string_view without_leading_separators(std::string_view text) {
  return {std::find_if_not(text.begin(), text.end(), separates), text.end()};
}

// Takes the word at the start of `text` out of it.
std::string_view take_word(std::string_view& text) {
  const std::string_view word(text.begin(), std::find_if(text.begin(), text.end(), separates));
  text.remove_prefix(word.size());
  return word;
}

}  // namespace

Command parse_command(std::string_view text) {
  text = without_leading_separators(text);
  const std::string_view name = take_word(text);
  // The tail begins at the separator: "MENU /A" gives "MENU" and " /A". Characters cut from a long
  // name do not move into the tail.
  return {slice(name, 0, longest_program_name), slice(text, 0, longest_tail)};
}

CommandList::CommandList(std::string_view driver_tail) {
  std::string list;
  while (!(driver_tail = without_leading_separators(driver_tail)).empty()) {
    (list += ' ') += take_word(driver_tail);
  }
  rest_ = list.empty() ? "MENU.RTM" : list;
}

std::optional<Command> CommandList::take() {
  if (!rest_) return std::nullopt;
  const std::size_t end = rest_->find(';');
  const Command command = parse_command(std::string_view(*rest_).substr(0, end));
  if (end == std::string::npos) {
    // No list differs from an empty one: "A;" yields A, then an empty command, then nothing.
    rest_.reset();
  } else {
    rest_->erase(0, end + 1);
  }
  return command;
}

}  // namespace qta::driver
