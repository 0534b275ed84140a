/*
 * Joins names to the source and build directories, and reads bytes kept as hexadecimal text.
 */
#include "tests/harness/locations.h"

#include <fstream>

namespace qta::test {

std::string source_path(std::string_view relative) { return QTA_SOURCE_DIR "/" + std::string(relative); }
std::string build_path(std::string_view relative) { return QTA_BUILD_DIR "/" + std::string(relative); }
std::string program_path(std::string_view name) { return build_path("programs/") + std::string(name); }

std::string read_hex_file(const std::string& path) {
  std::ifstream file(path);
  std::string bytes;
  // A whole run of digits is one number, so whitespace must part the bytes: "4D 5A" gives two.
  for (unsigned byte = 0; file >> std::hex >> byte;) bytes += static_cast<char>(byte);
  return bytes;
}

}  // namespace qta::test
