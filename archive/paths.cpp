/*
 * Turns typed paths into a directory with a final backslash and a name or pattern in capitals, cut
 * to 8.3. locate finds the directory to start from on the path's drive, and resolve walks the path
 * from there through enter, with checked_name as the one judge of names. Whether a directory
 * exists is asked of the disk only in names_directory; the walk itself is work on text.
 */
#include "archive/paths.h"

#include <algorithm>
#include <optional>

#include "archive/endings.h"
#include "support/text.h"

namespace qta::archive {
namespace {

constexpr std::size_t root_length = 3;  // "C:\"
constexpr std::size_t stem_width = 8;
constexpr std::size_t extension_width = 3;

[[noreturn]] void fail_invalid_path() { fail("Invalid path"); }

bool is_refused(char character) {
  return static_cast<unsigned char>(character) < ' ' || contains("\"/[]:|<>+=;,\\", {&character, 1});
}

// Without a dot, dot is the length of the name, so dot == 0 also catches an empty name before
// front() is called. Wildcards pass, a second dot does not. "longfilename.text" gives
// "LONGFILE.TEX", and "NAME." gives "NAME".
std::optional<std::string> checked_name(std::string_view name) {
  const std::size_t dot = std::min(name.find('.'), name.size());
  const std::string extension = slice(name, dot + 1);
  if (dot == 0 || name.front() == ' ' || contains(extension, ".")) return std::nullopt;
  if (std::any_of(name.begin(), name.end(), is_refused)) return std::nullopt;
  const std::string stem = slice(name, 0, std::min(dot, stem_width));
  return capitals(extension.empty() ? stem : stem + "." + extension.substr(0, extension_width));
}

void enter(std::string& directory, std::string_view name) {
  if (name == ".") return;
  if (has_wildcards(name) || (name == ".." && directory.size() == root_length)) fail_invalid_path();
  // The final backslash has to go first, or split_path would give the same directory back:
  // "C:\QTA\DATA\" becomes "C:\QTA\DATA", then "C:\QTA\".
  if (name == "..")
    directory = split_path(directory_name(directory)).directory;
  else
    directory += normal_name(name) + "\\";
}

bool names_directory(FileSystem& files, const std::string& path) {
  const auto entry = files.describe(path);
  return entry && entry->is_directory();
}

}  // namespace

bool has_drive(std::string_view path) { return path.size() >= 2 && path[1] == ':'; }

bool has_wildcards(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

std::string normal_name(std::string_view name) {
  const auto checked = checked_name(name);
  if (!checked) fail_invalid_path();
  return *checked;
}

FileSpec resolve(const std::string& base, std::string_view path) {
  FileSpec spec{base, std::string(all_files)};
  if (path.starts_with('\\')) {
    spec.directory.resize(root_length);
    path.remove_prefix(1);
  }
  // From the base "C:\QTA\DATA\", "..\X\*.D01" gives "C:\QTA\X\" and "*.D01". Two backslashes in a
  // row end the run, as normal_name refuses the empty name between them.
  for (std::size_t end; (end = path.find('\\')) != std::string_view::npos; path.remove_prefix(end + 1))
    enter(spec.directory, path.substr(0, end));
  if (path == "." || path == "..")
    enter(spec.directory, path);
  else if (!path.empty())
    spec.pattern = normal_name(path);
  return spec;
}

FileSpec locate(FileSystem& files, std::string_view path) {
  const char drive = has_drive(path) ? path.front() : files.current_drive();
  std::string base = require(files.current_directory(drive), "retrieving", "current directory");
  if (!base.ends_with('\\')) base += '\\';
  const FileSpec spec = resolve(base, path.substr(has_drive(path) ? 2 : 0));
  if (has_wildcards(spec.pattern) || !names_directory(files, spec.path())) return spec;
  return {spec.path() + "\\", std::string(all_files)};
}

std::string directory_name(const std::string& directory) {
  // A root such as "C:\" gives max(2, 3), so nothing is cut.
  return directory.substr(0, std::max(directory.size() - 1, root_length));
}

FileSpec split_path(const std::string& path) {
  // Without a backslash, npos + 1 wraps to 0 and the whole text becomes the name.
  const std::size_t name = path.rfind('\\') + 1;
  return {path.substr(0, name), path.substr(name)};
}

void require_directory(FileSystem& files, const std::string& directory) {
  const std::string name = directory_name(directory);
  if (!names_directory(files, name)) fail("Error changing directory to " + name);
}

bool is_plain_absolute_path(std::string_view path) {
  if (!path.starts_with('\\') || has_wildcards(path)) return false;
  while (!path.empty()) {
    const std::string_view name = path.substr(1, path.find('\\', 1) - 1);
    // A name passes when checking changes nothing but its case. The empty one behind a final
    // backslash is refused.
    if (checked_name(name) != capitals(name)) return false;
    path.remove_prefix(1 + name.size());
  }
  return true;
}

bool is_diskette(FileSystem& files, char drive) { return files.drive(drive)->kind() != DriveKind::fixed; }

}  // namespace qta::archive
