#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"

// Paths as the utilities take them: in capitals, "." and ".." resolved, names cut to 8.3. They never
// change the current drive or directory. A path that breaks the rules ends the run with "Invalid path".

namespace qta::archive {

inline constexpr std::string_view all_files = "*.*";
inline constexpr Attributes hidden_or_system = attribute::hidden | attribute::system;

struct FileSpec {
  std::string directory;  // with its drive and a final backslash: "C:\QTA\"
  std::string pattern;    // a name that may hold wildcards

  char drive() const { return directory.front(); }
  std::string path() const { return directory + pattern; }
};

bool has_drive(std::string_view path);
bool has_wildcards(std::string_view name);
// One file name or pattern, checked and cut.
std::string normal_name(std::string_view name);

// A path without a drive, seen from the directory `base`. One that ends in no name stands for all files.
FileSpec resolve(const std::string& base, std::string_view path);
// A path as typed, seen from its drive's current directory. Naming a directory stands for all its files.
FileSpec locate(FileSystem& files, std::string_view path);

// "C:\QTA" for "C:\QTA\"; a root keeps its backslash.
std::string directory_name(const std::string& directory);
// A full path cut behind its last backslash.
FileSpec split_path(const std::string& path);
// Ends the run unless the directory is there.
void require_directory(FileSystem& files, const std::string& directory);

// Whether it is "\NAME\NAME.EXT" and nothing else: no drive, dots, wildcards or names that need cutting.
bool is_plain_absolute_path(std::string_view path);

bool is_diskette(FileSystem& files, char drive);

}  // namespace qta::archive
