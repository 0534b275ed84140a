/*
 * Judges a DOS directory path by its form before looking it up. The path is trimmed and split at
 * each '\', and its elements are held to the 8.3 form; only then is the drive consulted and the
 * directory looked up. The caller's string stays as it was when the answer is invalid, but is
 * rewritten for an absent directory as well as a present one.
 */
#include "screen/path_check.h"

#include <algorithm>

#include "screen/markup_reader.h"
#include "screen/results.h"
#include "support/text.h"

namespace qta {
namespace {

constexpr std::size_t longest_path = 67;
constexpr std::size_t root_length = 3;
constexpr std::size_t longest_name = 8;
constexpr std::size_t longest_extension = 3;

bool is_forbidden(char character) {
  return static_cast<unsigned char>(character) <= ' ' || contains("/[]:|<>+=;,\"*?", {&character, 1});
}

bool is_valid_element(std::string_view element) {
  if (element.empty() || std::any_of(element.begin(), element.end(), is_forbidden)) return false;
  const std::size_t point = std::min(element.find('.'), element.size());
  const std::string extension = slice(element, point + 1);
  return point <= longest_name && extension.size() <= longest_extension && !contains(extension, ".");
}

bool is_valid(FileSystem& files, std::string_view path) {
  if (path.size() < root_length || !is_letter(path[0]) || path.substr(1, 2) != ":\\") return false;
  // A bare root skips the loop, and one closing '\' ends it, but a doubled '\' yields an empty
  // element and fails.
  for (MarkupReader reader(path.substr(root_length)); !reader.at_end(); reader.accept('\\')) {
    if (!is_valid_element(reader.take_until("\\"))) return false;
  }
  return files.drive(path[0]) != nullptr;
}

}  // namespace

int check_directory_path(FileSystem& files, std::string& path) {
  std::string directory = trimmed(path);
  if (path.size() > longest_path || !is_valid(files, directory)) return path_check::invalid;
  if (!directory.ends_with('\\')) directory += '\\';
  // "C:\QTA\DATA" has 11 characters and needs 12, so without a spare blank it is invalid.
  if (directory.size() > path.size()) return path_check::invalid;
  path = padded(directory, path.size());
  if (directory.size() == root_length) return path_check::present;

  directory.pop_back();
  const DosResult<DirectoryEntry> entry = files.describe(directory);
  return entry && (entry->attributes & attribute::directory) != 0 ? path_check::present : path_check::absent;
}

}  // namespace qta
