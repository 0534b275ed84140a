#pragma once

#include <string>
#include <string_view>

// A "directory" here is a prefix: it is empty or ends with '\', '/' or ':'.

namespace qta::addon {

std::string directory_of(std::string_view path);
std::string filepart(std::string_view path);
// What the user typed for a directory, as a prefix.
std::string as_directory(std::string_view typed);
// Puts the directory in front of the name, but behind the name's drive.
std::string dirprefix(std::string_view name, std::string_view directory);
// Whether the name can only mean one file of whichever directory it is joined to.
bool is_bare_name(std::string_view name);

}  // namespace qta::addon
