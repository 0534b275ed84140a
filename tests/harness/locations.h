#pragma once

#include <string>
#include <string_view>

namespace qta::test {

// Host paths of a file of the source tree, of the build tree, and of a built program ("TSL.EXE").
std::string source_path(std::string_view relative);
std::string build_path(std::string_view relative);
std::string program_path(std::string_view name);

// A binary fixture, which is kept as text: two hexadecimal digits for each byte.
std::string read_hex_file(const std::string& path);

}  // namespace qta::test
