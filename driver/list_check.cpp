/*
 * Checks whether the files that a list file names for certain groups are present below a
 * directory. The list is read once; each group reference is then looked up in it, and its patterns
 * are searched for on disk. A group that cannot be used ends the check at once, whatever was found
 * before it.
 */
#include "archive/list_file.h"
#include "driver/file_services.h"
#include "support/text.h"

namespace qta::driver {
namespace {

constexpr std::size_t longest_directory = 68;
constexpr std::size_t longest_list_file_name = 80;

// The directory of a group's files, ready to go before a name.
std::string group_directory(std::string_view base_directory, const archive::GroupReference& group) {
  std::string base = trimmed(base_directory);
  // A group directory from the root replaces the base and keeps only its drive: "C:\DATA" with
  // "\LIB\" gives "C:\LIB\" as the result.
  if (group.directory.starts_with('\\')) {
    return (slice(base, 1, 1) == ":" ? base.substr(0, 2) : "") + group.directory;
  }
  // A bare "C:" gets no backslash, since that would turn the drive's current directory into its
  // root.
  if (!base.empty() && !base.ends_with('\\') && !base.ends_with(':')) base += '\\';
  return base + group.directory;
}

}  // namespace

int check_listed_files(FileSystem& files, std::string_view directory, std::string_view list_file,
                       std::string_view groups) {
  if (directory.size() > longest_directory || list_file.size() > longest_list_file_name) {
    return file_result::name_too_long;
  }
  const auto content = read_file(files, list_file);
  if (!content) return list_check::no_list_file;
  const archive::ListFile list(*content);

  bool any_present = false;
  bool any_missing = false;
  for (const archive::GroupReference& group : archive::parse_group_references(groups)) {
    if (group.drive) return list_check::drive_in_group;
    const auto entries = list.entries(group);
    if (!entries) return list_check::unknown_group;
    if (entries->empty()) return list_check::empty_group;
    for (const archive::ListEntry& entry : *entries) {
      // Optional files count neither as present nor as missing, so groups with nothing else in
      // them end as none_present.
      if (entry.optional) continue;
      const std::string pattern = group_directory(directory, group) + entry.pattern;
      (files.find(pattern, attribute::hidden | attribute::system) ? any_present : any_missing) = true;
    }
  }
  // Asked first, because any_missing is set as well when every file is absent.
  if (!any_present) return list_check::none_present;
  return any_missing ? list_check::some_missing : list_check::all_present;
}

}  // namespace qta::driver
