/*
 * Decides which files a command line means. The constructor turns either the base path or the
 * entries of the named list-file groups into wanted_, a list of directories with patterns. gather
 * searches the disk for them, while includes compares a path with the same list as text, so a
 * restore can ask about files that do not exist yet.
 */
#include "archive/selection.h"

#include <algorithm>
#include <set>

#include "archive/endings.h"
#include "support/text.h"

namespace qta::archive {
namespace {

std::string list_file_path(FileSystem& files, const FileSpec& base, std::string_view name) {
  // A name on another drive is seen from that drive's current directory, one on the base's drive
  // from the base directory, even if the current directory is a different one.
  if (has_drive(name) && capital(name.front()) != base.drive()) {
    if (files.drive(name.front()) == nullptr) fail("Error opening " + std::string(name));
    return locate(files, name).path();
  }
  return resolve(base.directory, name.substr(has_drive(name) ? 2 : 0)).path();
}

}  // namespace

Selection::Selection(FileSystem& files, const FileSpec& base, const Switches& switches)
    : files_(files), base_(base), subdirectories_(switches.has('S')) {
  if (!switches.list) {
    // No required_by is set, so a path that matches nothing gives an empty result and does not end
    // the run.
    wanted_.push_back({base});
    return;
  }
  const std::string path = list_file_path(files, base, switches.list->file);
  const auto content = read_file(files, path);
  const ListFile list(require(content, is_critical(content.error()) ? "reading -" : "opening", path));
  for (const GroupReference& group : switches.list->groups) add_group(list, path, group);
}

void Selection::add_group(const ListFile& list, const std::string& list_path, const GroupReference& group) {
  if (group.drive && *group.drive != base_.drive())
    throw StationExit{exit_code::error,
                      group.word + " specifies a different drive from " + base_.path() + "\n"};
  // Only the directory is used. A last name without a backslash behind it would land in the
  // pattern and be dropped.
  const std::string directory = resolve(base_.directory, group.directory).directory;
  const auto entries = list.entries(group);
  if (!entries) fail(group.group + " not found in " + list_path);
  if (entries->empty())
    fail("no files specified " + (group.group.empty() ? "in " + list_path : "for " + group.group));
  for (const ListEntry& entry : *entries) {
    // An entry may be nothing but an argument that was not given.
    const std::string pattern = entry.pattern.empty() ? "" : normal_name(entry.pattern);
    // An empty pattern matches nothing. An optional entry is then passed over, while a required
    // one makes gather end the run with its line from the list.
    wanted_.push_back({{directory, pattern}, entry.optional ? std::nullopt : std::optional(entry.line)});
  }
}

std::vector<Selection::File> Selection::gather(Operator& person, std::string_view purpose) const {
  std::vector<File> gathered;
  std::set<std::string> seen;
  for (const Wanted& wanted : wanted_) {
    require_directory(files_, wanted.spec.directory);
    std::vector<File> found;
    if (!wanted.spec.pattern.empty()) walk(person, wanted.spec, found);
    // This is tested before duplicates are dropped, so an entry whose files were all gathered for
    // an earlier one still counts as found.
    if (found.empty() && wanted.required_by)
      fail("File " + *wanted.required_by + " not found for " + std::string(purpose),
           exit_code::nothing_found);
    for (File& file : found)
      if (seen.insert(file.path).second) gathered.push_back(std::move(file));
  }
  return gathered;
}

void Selection::walk(Operator& person, const FileSpec& spec, std::vector<File>& found) const {
  person.allow_interruption();
  for (const DirectoryEntry& entry : find_files(files_, spec))
    found.push_back({spec.directory + entry.name, entry});
  if (!subdirectories_) return;
  const FileSpec everything{spec.directory, std::string(all_files)};
  for (const DirectoryEntry& entry : find_files(files_, everything, hidden_or_system | attribute::directory))
    if (entry.is_directory() && !entry.name.starts_with('.'))
      walk(person, {spec.directory + normal_name(entry.name) + "\\", spec.pattern}, found);
}

bool Selection::includes(const std::string& path) const {
  const FileSpec file = split_path(path);
  return std::any_of(wanted_.begin(), wanted_.end(), [&](const Wanted& wanted) {
    const FileSpec& spec = wanted.spec;
    // The final backslash keeps the prefix test exact: "C:\QTA\" does not take in "C:\QTA2\". Case
    // matters here, so the path must come in capitals.
    const bool inside =
        subdirectories_ ? file.directory.starts_with(spec.directory) : file.directory == spec.directory;
    return inside && !spec.pattern.empty() && matches_wildcard(spec.pattern, file.pattern);
  });
}

bool is_unchanged(FileSystem& files, const Selection::File& file) {
  const auto now = files.describe(file.path);
  // A file that can no longer be described counts as changed.
  return now && now->size == file.entry.size && now->modified == file.entry.modified;
}

std::vector<DirectoryEntry> find_files(FileSystem& files, const FileSpec& spec, Attributes also) {
  auto found = files.find(spec.path(), also);
  // A missing directory is not among these errors and ends the run.
  if (found.error() == DosError::no_more_files || found.error() == DosError::file_not_found) return {};
  return require(std::move(found), "reading", directory_name(spec.directory));
}

}  // namespace qta::archive
