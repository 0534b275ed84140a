#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The names of files and directories, and the little text handling that the platform needs for them.

namespace qta {

// One name as DOS keeps it: in capitals and cut to 8.3. Nothing when it holds a character that no
// name may hold (wildcards among them) or more than one dot.
std::optional<std::string> dos_name(std::string_view text);

// The DOS name of a host file. Nothing for a name that does not fit 8.3 as it stands: DOS cannot see it.
std::optional<std::string> visible_name(std::string_view host_name);

char ascii_capital(char character);
std::string ascii_capitals(std::string_view text);
// Whether the text begins like "C:".
bool starts_with_drive(std::string_view text);
// Without the blanks, tabs and line ends around it.
std::string_view stripped(std::string_view text);
// The pieces between any of the separators, without the empty ones.
std::vector<std::string> pieces_between(std::string_view separators, std::string_view text);

}  // namespace qta
