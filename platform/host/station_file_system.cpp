/*
 * Turns DOS paths into a drive letter and a list of names, and hands the names to the drive
 * mounted under that letter. In a typical call resolve works out the names from the text and the
 * current directories, at runs the drive's operation through critical_errors_, and, for open and
 * create, watched passes the new handle to critical_errors_ as well. Before these two reach the
 * drive, settle_replacements deals with a replacement of files still pending in the directory, for
 * which it hands out this same object. The current drive, the current directories, the cached
 * intent paths and settling_ last from call to call.
 */
#include "platform/host/station_file_system.h"

#include <array>
#include <cstdio>

#include "platform/dos_name.h"
#include "platform/host/host_clock.h"
#include "platform/host/host_file.h"
#include "platform/host/posix.h"
#include "platform/staged_replacements.h"

namespace qta::host {
namespace {

constexpr std::string_view separators = "\\/";
constexpr int most_unique_names_tried = 1000;
// A restore renames its files in place in a moment; one that takes longer is stuck at a prompt.
constexpr int replacement_patience_milliseconds = 10'000;

// What follows a NUL is not part of a DOS path. Without a NUL, find gives npos and substr keeps
// the whole text.
std::string_view significant_part(std::string_view path) { return stripped(path.substr(0, path.find('\0'))); }

// Changes the path in place: from A\B, the text "..\C" leads to A\C. After an error the path may
// be changed in part, so the caller must drop it, as resolve does.
DosError follow(DrivePath& path, std::string_view text) {
  const std::vector<std::string> steps = pieces_between(separators, text);
  for (const std::string& step : steps) {
    if (step == ".") continue;
    if (step == "..") {
      if (path.empty()) return DosError::path_not_found;
      path.pop_back();
    } else if (auto name = dos_name(step)) {
      path.push_back(std::move(*name));
    } else {
      // The addresses tell whether this is the last step. A bad name there means a missing file; a
      // bad name before it means a missing directory.
      return &step == &steps.back() ? DosError::file_not_found : DosError::path_not_found;
    }
  }
  return DosError::none;
}

// The names that lead from one real host directory down to another.
std::optional<DrivePath> path_below(std::string root, const std::string& directory) {
  // The slash at the end keeps "/srv/ab" from counting as below "/srv/a".
  if (!root.ends_with('/')) root += '/';
  if (!(directory + '/').starts_with(root)) return std::nullopt;
  // One character less than the root is cut, since the directory lacks the closing slash. For root
  // "/srv/a/" and directory "/srv/a" that is position 6, the end of the text, which gives an empty
  // path; position 7 would make substr throw.
  DrivePath path = pieces_between("/", std::string_view(directory).substr(root.size() - 1));
  for (std::string& step : path) {
    const auto name = visible_name(step);
    // One step without a DOS name makes the whole directory unreachable from this drive.
    if (!name) return std::nullopt;
    step = *name;
  }
  return path;
}

std::string hexadecimal_name(std::uint32_t number) {
  // Eight digits and the closing NUL: 255 becomes "000000FF".
  std::array<char, 9> name{};
  std::snprintf(name.data(), name.size(), "%08X", number);
  return name.data();
}

}  // namespace

std::string StationFileSystem::Location::text() const {
  std::string result = {letter, ':'};
  for (const std::string& name : path) result += '\\' + name;
  // The root is "C:\" with its separator, and other paths have none at the end. Code that appends
  // a name has to tell the two apart, as has_intent and settle_replacements do.
  return path.empty() ? result + '\\' : result;
}

// Works on names alone and does not ask whether the file or directory exists.
DosResult<StationFileSystem::Location> StationFileSystem::resolve(std::string_view path) {
  path = significant_part(path);
  Location location{current_drive_, {}};
  if (starts_with_drive(path)) {
    location.letter = ascii_capital(path[0]);
    path.remove_prefix(2);
  }
  // Has to precede the use of the drive's entry below, and the callers that read that entry or the
  // drive after a success rely on it.
  if (drive(location.letter) == nullptr) return DosError::path_not_found;
  // "D:X" starts from the current directory of D, even when another drive is current, and "D:\X"
  // starts from its root. An empty rest gives npos, which is not 0, so "D:" means D's current
  // directory.
  if (path.find_first_of(separators) != 0) location.path = mount_of(location.letter).current_directory;
  if (const DosError error = follow(location.path, path); failed(error)) return error;
  return location;
}

template <class Operation>
auto StationFileSystem::at(const DosResult<Location>& location, Intent intent, Operation operation) {
  // Looks the drive up anew whenever it is called, and must not run for a failed location, which
  // it dereferences. The test below returns before that can happen.
  const auto attempt = [&] { return operation(*drive(location->letter), location->path); };
  using Outcome = decltype(attempt());
  if (!location) return Outcome(location.error());
  return critical_errors_.retrying(location->letter, intent == writing, attempt);
}

DosResult<FileHandle> StationFileSystem::watched(DosResult<FileHandle> file,
                                                 const DosResult<Location>& location) {
  if (!file) return file;
  return critical_errors_.watch(std::move(*file), location->letter);
}

void StationFileSystem::mount(char letter, std::unique_ptr<Drive> drive) {
  // The whole entry is replaced, not just its drive, so a current directory left from an earlier
  // drive does not carry over.
  mount_of(letter) = {std::move(drive)};
}

std::optional<std::string> StationFileSystem::host_path(std::string_view path) {
  const auto location = resolve(path);
  return location ? drive(location->letter)->host_path(location->path) : std::nullopt;
}

std::optional<std::string> StationFileSystem::dos_path(const std::string& host_directory) {
  const auto directory = real_path(host_directory);
  if (!directory) return std::nullopt;
  std::optional<Location> innermost;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const auto root = drive(letter) != nullptr ? drive(letter)->host_path({}) : std::nullopt;
    const auto real_root = root ? real_path(*root) : std::nullopt;
    const auto path = real_root ? path_below(*real_root, *directory) : std::nullopt;
    // The fewest names left mean the innermost root. With C on /srv and D on /srv/data,
    // /srv/data/x is two names below C and one below D, so D wins. On a tie the earlier letter
    // stays.
    if (path && (!innermost || path->size() < innermost->path.size())) innermost = Location{letter, *path};
  }
  if (!innermost) return std::nullopt;
  return innermost->text();
}

// What is remembered for a directory is the host path of its intent file, not whether the file is
// there. That is asked of the host each time, since it may come and go between calls.
bool StationFileSystem::has_intent(const Location& directory) {
  const std::string text = directory.text();
  auto known = intent_paths_.find(text);
  if (known == intent_paths_.end()) {
    const auto host = drive(directory.letter)->host_path(directory.path);
    // A drive without host paths is asked through the DOS path instead, and nothing is cached for
    // it.
    if (!host)
      return exists((directory.path.empty() ? text : text + '\\') + std::string(replacement_intent_name));
    known = intent_paths_.emplace(text, *host + '/' + std::string(replacement_intent_name)).first;
  }
  return status_of(known->second).has_value();
}

DosError StationFileSystem::settle_replacements(const Location& file) {
  // settling_ stops a recursion: settle_replacement_intent is given this object, and files that it
  // opens or creates here come back to this method. The replacement's own files are passed over
  // for the same reason, and a root has no directory above it to look in.
  if (settling_ || file.path.empty() || is_replacement_file(file.path.back())) return DosError::none;
  Location directory = file;
  directory.path.pop_back();
  if (!has_intent(directory)) return DosError::none;
  settling_ = true;
  const std::string text = directory.path.empty() ? directory.text() : directory.text() + '\\';
  HostClock clock;
  // Stands unless the intent turns out to be absent or settled, so running out of patience and
  // other states both end as a sharing violation.
  DosError outcome = DosError::sharing_violation;
  for (Backoff backoff(clock, replacement_patience_milliseconds);;) {
    const IntentState state = settle_replacement_intent(*this, text);
    if (state == IntentState::none || state == IntentState::settled) outcome = DosError::none;
    // Only a replacement still at work is worth waiting for. Any other state ends the loop at
    // once, and so does a pause that the backoff refuses.
    if (state != IntentState::at_work || !backoff.pause()) break;
  }
  settling_ = false;
  return outcome;
}

DosResult<FileHandle> StationFileSystem::open(std::string_view path, OpenMode mode) {
  if (significant_part(path).empty()) return DosError::path_not_found;
  const auto location = resolve(path);
  if (location) {
    // Done before the drive opens the file, so that a program does not open one whose replacement
    // is still pending. A path that did not resolve skips this, and at returns its error.
    if (const DosError error = settle_replacements(*location); failed(error)) return error;
  }
  const auto open_file = [&](Drive& disk, const DrivePath& names) { return disk.open(names, mode); };
  return watched(at(location, reading, open_file), location);
}

DosResult<FileHandle> StationFileSystem::create(std::string_view path, Creation creation, Sharing sharing,
                                                Guard guard) {
  if (significant_part(path).empty()) return DosError::path_not_found;
  const auto location = resolve(path);
  // Unlike open, which passes on the error of resolve, this reports path_not_found for whatever
  // went wrong in the path.
  if (!location) return DosError::path_not_found;
  if (const DosError error = settle_replacements(*location); failed(error)) return error;
  const auto create_file = [&](Drive& disk, const DrivePath& names) {
    return disk.create(names, {Access::read_write, sharing, guard}, creation);
  };
  return watched(at(location, writing, create_file), location);
}

DosResult<FileSystem::TemporaryFile> StationFileSystem::create_unique(std::string_view directory) {
  const auto location = resolve(directory);
  if (!location) return DosError::path_not_found;
  for (int attempt = 0; attempt < most_unique_names_tried; ++attempt) {
    Location candidate = *location;
    // The cast keeps the low 32 bits of the clock. Adding the attempt gives a new number even when
    // the clock has not moved since the last one.
    candidate.path.push_back(
        hexadecimal_name(static_cast<std::uint32_t>(HostClock().microseconds() + attempt)));
    auto file = create(candidate.text(), Creation::must_be_new, Sharing::deny_all, Guard::automatic);
    if (file) return TemporaryFile{candidate.text(), std::move(*file)};
    // A name already taken is the one failure that another name can cure; the others are returned
    // at once.
    if (file.error() != DosError::file_exists) return file.error();
  }
  return DosError::access_denied;
}

DosError StationFileSystem::remove(std::string_view path) {
  if (significant_part(path).empty()) return DosError::path_not_found;
  return at(resolve(path), writing, [](Drive& disk, const DrivePath& names) { return disk.remove(names); });
}

DosError StationFileSystem::move(std::string_view from, std::string_view to, Creation creation) {
  const auto source = resolve(from);
  if (!source) return source.error();
  const auto target = resolve(to);
  if (!target || significant_part(from).empty() || significant_part(to).empty())
    return DosError::path_not_found;
  // The operation below runs on the source's drive alone, so both names have to lie on it.
  if (source->letter != target->letter) return DosError::not_same_device;
  // Later relative paths start from the current directory's names, which would lead nowhere once
  // it had moved.
  if (source->path == mount_of(source->letter).current_directory) return DosError::access_denied;
  return at(source, writing,
            [&](Drive& disk, const DrivePath& names) { return disk.rename(names, target->path, creation); });
}

DosError StationFileSystem::rename(std::string_view from, std::string_view to) {
  return move(from, to, Creation::must_be_new);
}

DosError StationFileSystem::replace(std::string_view from, std::string_view to) {
  return move(from, to, Creation::replace_existing);
}

DosError StationFileSystem::make_directory(std::string_view path) {
  const auto location = resolve(path);
  if (!location) return DosError::path_not_found;
  return at(location, writing,
            [](Drive& disk, const DrivePath& names) { return disk.make_directory(names); });
}

DosError StationFileSystem::remove_directory(std::string_view path) {
  const auto location = resolve(path);
  if (!location) return DosError::path_not_found;
  if (location->path == mount_of(location->letter).current_directory) return DosError::access_denied;
  return at(location, writing,
            [](Drive& disk, const DrivePath& names) { return disk.remove_directory(names); });
}

DosResult<DirectoryEntry> StationFileSystem::describe(std::string_view path) {
  if (significant_part(path).empty()) return DosError::path_not_found;
  return at(resolve(path), reading, [](Drive& disk, const DrivePath& names) { return disk.describe(names); });
}

DosResult<std::vector<DirectoryEntry>> StationFileSystem::matching(std::string_view pattern) {
  using Entries = std::vector<DirectoryEntry>;
  // The colon counts as well, so "C:*.TXT" divides into "C:" and "*.TXT", and the first part
  // resolves to C's current directory.
  const std::size_t last_separator = pattern.find_last_of("\\/:");
  const std::size_t name_start = last_separator == std::string_view::npos ? 0 : last_separator + 1;
  const std::string_view name = pattern.substr(name_start);

  // A plain name needs no listing of its directory: describe finds the one entry.
  if (!name.empty() && name.find_first_of("*?") == std::string_view::npos) {
    auto entry = describe(pattern);
    if (entry) return Entries{std::move(*entry)};
    // A missing file is an empty list here, which find then reports as no_more_files. A missing
    // directory remains an error.
    if (entry.error() == DosError::file_not_found) return Entries{};
    return entry.error();
  }
  const auto directory = resolve(pattern.substr(0, name_start));
  if (!directory) return DosError::path_not_found;
  auto entries = at(directory, reading, [](Drive& disk, const DrivePath& names) { return disk.list(names); });
  if (entries)
    std::erase_if(*entries,
                  [name](const DirectoryEntry& entry) { return !matches_wildcard(name, entry.name); });
  return entries;
}

DosResult<std::vector<DirectoryEntry>> StationFileSystem::find(std::string_view pattern, Attributes also) {
  constexpr Attributes only_on_request =
      attribute::hidden | attribute::system | attribute::directory | attribute::volume_label;
  auto entries = matching(significant_part(pattern));
  if (!entries) return entries;
  std::erase_if(*entries, [also](const DirectoryEntry& entry) {
    // An entry goes if it has one of these attributes that was not asked for. A hidden system file
    // is dropped when only hidden is requested, and kept when both are. Attributes outside the
    // mask play no part.
    return (entry.attributes & only_on_request & ~also) != 0;
  });
  if (entries->empty()) return DosError::no_more_files;
  return entries;
}

DosError StationFileSystem::set_attributes(std::string_view path, Attributes attributes) {
  return at(resolve(path), writing,
            [&](Drive& disk, const DrivePath& names) { return disk.set_attributes(names, attributes); });
}

DosError StationFileSystem::sync_file(std::string_view path) {
  return at(resolve(path), writing,
            [](Drive& disk, const DrivePath& names) { return disk.sync_file(names); });
}

DosError StationFileSystem::sync_together(const std::vector<File*>& files) {
  // The general way, from the base class, is taken when HostFile returns false for these files.
  return HostFile::sync_together(files) ? DosError::none : FileSystem::sync_together(files);
}

DosResult<std::string> StationFileSystem::full_path(std::string_view path) {
  const auto location = resolve(path);
  if (!location) return location.error();
  return location->text();
}

bool StationFileSystem::same_file(std::string_view first, std::string_view second) {
  if (!exists(first) || !exists(second)) return false;
  const auto first_path = host_path(first);
  const auto second_path = host_path(second);
  // Without a host path on both sides there is no inode to compare, so the drive letters and names
  // decide.
  if (!first_path || !second_path) return *resolve(first) == *resolve(second);
  const auto first_status = status_of(*first_path);
  const auto second_status = status_of(*second_path);
  // Comparing inodes finds one file under two names, as with hard links or two drives whose host
  // directories overlap.
  return first_status && second_status && same_inode(*first_status, *second_status);
}

DosError StationFileSystem::select_drive(char letter) {
  if (drive(letter) == nullptr) return DosError::invalid_drive;
  // drive accepts a small letter, so the capital is stored here to keep the current drive in one
  // form.
  current_drive_ = ascii_capital(letter);
  return DosError::none;
}

DosResult<std::string> StationFileSystem::current_directory(char letter) {
  if (drive(letter) == nullptr) return DosError::invalid_drive;
  return full_path(std::string{letter, ':'});
}

DosError StationFileSystem::change_directory(std::string_view path) {
  const auto entry = describe(path);
  // Critical errors are passed on as they are; other failures, and a path that names a file,
  // become path_not_found.
  if (is_critical(entry.error())) return entry.error();
  if (!entry || !entry->is_directory()) return DosError::path_not_found;
  // describe has already resolved this path with success, so the result can be dereferenced
  // without a test.
  Location location = *resolve(path);
  mount_of(location.letter).current_directory = std::move(location.path);
  return DosError::none;
}

DosResult<DiskSpace> StationFileSystem::space(char letter) {
  if (drive(letter) == nullptr) return DosError::invalid_drive;
  return critical_errors_.retrying(ascii_capital(letter), reading, [&] { return drive(letter)->space(); });
}

Drive* StationFileSystem::drive(char letter) {
  letter = ascii_capital(letter);
  // Null stands both for a character that is no drive letter and for a letter with nothing
  // mounted. The range is tested before mount_of is called.
  return letter >= 'A' && letter <= 'Z' ? mount_of(letter).drive.get() : nullptr;
}

}  // namespace qta::host
