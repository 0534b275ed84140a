#include "archive/command_line.h"

#include "archive/endings.h"
#include "archive/paths.h"
#include "support/text.h"

namespace qta::archive {
namespace {

bool names_a_drive(FileSystem& files, std::string_view word) {
  return has_drive(word) && is_letter(word.front()) && files.drive(word.front()) != nullptr;
}

// Leaves `at` on the last word that it took.
ListReference parse_list_reference(const Arguments& arguments, std::size_t& at) {
  const auto word_follows = [&] { return at + 1 < arguments.size() && !is_switch(arguments[at + 1]); };
  ListReference list;
  if (word_follows() && arguments[at + 1].starts_with('@') && arguments[++at].size() > 1)
    list.file = arguments[at].substr(1);
  std::string groups;
  while (word_follows()) groups += arguments[++at] + " ";
  list.groups = parse_group_references(groups);
  return list;
}

}  // namespace

bool is_switch(std::string_view word) { return word.starts_with('/') || word.starts_with('-'); }

bool is_switch(std::string_view word, char letter) {
  return is_switch(word) && word.size() == 2 && capital(word[1]) == letter;
}

Switches parse_switches(const Arguments& arguments, std::size_t first, std::string_view accepted) {
  Switches switches;
  for (std::size_t at = first; at < arguments.size(); ++at) {
    const std::string& word = arguments[at];
    const char letter = is_switch(word) ? capital(word[1]) : '\0';
    const bool known = is_capital(letter) && word.size() == 2 && contains(accepted, {&letter, 1});
    if (is_digit(letter) && contains(accepted, "#"))
      switches.format_size = word.substr(1);
    else if (!known || (letter == 'F' && switches.list))
      fail("'" + word + "' is extra");
    else if (letter == 'F')
      switches.list = parse_list_reference(arguments, at);
    else
      switches.letters += letter;
  }
  return switches;
}

void offer_usage(const Arguments& arguments, std::string_view usage) {
  if (arguments.size() == 1 && arguments.front() == "?")
    throw StationExit{exit_code::error, std::string(usage)};
}

char source_drive(FileSystem& files, const Arguments& arguments) {
  if (arguments.empty()) fail("No source drive");
  if (!names_a_drive(files, arguments[0])) fail("Invalid source drive");
  return capital(arguments[0].front());
}

char destination_drive(FileSystem& files, const Arguments& arguments) {
  if (arguments.size() < 2 || !has_drive(arguments[1])) fail("No destination drive");
  if (!names_a_drive(files, arguments[1])) fail("Invalid destination drive");
  return capital(arguments[1].front());
}

void require_different_drives(char source, char destination) {
  if (source == destination) fail("Destination drive must be different from source drive");
}

}  // namespace qta::archive
