/*
 * Splits and joins DOS paths as plain text, without looking at the disk.
 */
#include "addon/library/paths.h"

#include <algorithm>

#include "support/text.h"

namespace qta::addon {
namespace {

std::size_t name_start(std::string_view path) {
  // In "C:\DATA\X.DAT" the name starts at 8, behind the last separator. A colon counts as one, so
  // "C:X.DAT" gives 2.
  const std::size_t separator = path.find_last_of("\\/:");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace

std::string directory_of(std::string_view path) { return slice(path, 0, name_start(path)); }

std::string filepart(std::string_view path) { return slice(path, name_start(path)); }

std::string as_directory(std::string_view typed) {
  // "DATA" becomes "DATA\", while "C:" and an empty text stay as they are.
  return std::string(typed) + (filepart(typed).empty() ? "" : "\\");
}

std::string dirprefix(std::string_view name, std::string_view directory) {
  const std::size_t drive = name.size() >= 2 && is_letter(name[0]) && name[1] == ':' ? 2 : 0;
  // "C:X.DAT" with "WORK\" gives "C:WORK\X.DAT".
  return slice(name, 0, drive) + std::string(directory) + slice(name, drive);
}

bool is_bare_name(std::string_view name) {
  const auto is_plain = [](char character) {
    // The cast keeps characters above 7F hex from counting as negative and being refused.
    return static_cast<unsigned char>(character) > ' ' && !contains("\\/:*?", {&character, 1});
  };
  return !name.empty() && name.front() != '.' && std::all_of(name.begin(), name.end(), is_plain);
}

}  // namespace qta::addon
