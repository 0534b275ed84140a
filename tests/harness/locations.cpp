#include "tests/harness/locations.h"

namespace qta::test {

std::string source_path(std::string_view relative) { return QTA_SOURCE_DIR "/" + std::string(relative); }
std::string build_path(std::string_view relative) { return QTA_BUILD_DIR "/" + std::string(relative); }
std::string program_path(std::string_view name) { return build_path("programs/") + std::string(name); }

}  // namespace qta::test
