/*
 * Finds an option's value among the arguments, searching from the front or from the back.
 */
#include "addon/library/options.h"

#include "support/text.h"

namespace qta::addon {

std::optional<std::string> first_option(const Arguments& arguments, Option option) {
  for (const std::string& argument : arguments) {
    const bool is_option = argument.size() >= 2 && (argument[0] == '/' || argument[0] == '-');
    // "/U" gives an empty value, which differs from nothing, the result when the option is absent.
    if (is_option && capital(argument[1]) == static_cast<char>(option)) return argument.substr(2);
  }
  return std::nullopt;
}

std::optional<std::string> last_option(const Arguments& arguments, Option option) {
  return first_option(Arguments(arguments.rbegin(), arguments.rend()), option);
}

}  // namespace qta::addon
