#pragma once

#include <optional>
#include <string>

#include "platform/program_entry.h"

namespace qta::addon {

// An option is '/' or '-', a letter of either case, and its value: "/Dsales.dat", "-uT1".
enum class Option : char { dictionary = 'D', terminal_id = 'U', work_directory = 'W' };

std::optional<std::string> first_option(const Arguments& arguments, Option option);
std::optional<std::string> last_option(const Arguments& arguments, Option option);

}  // namespace qta::addon
