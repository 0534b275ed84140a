/*
 * Finds the mount that a directory lies on and lists the reasons why other machines' writes or
 * locks might be missed there. mount_of parses the mountinfo text into Mount values, and
 * sharing_hazards chooses the checks by file system type. NFS and SMB are judged by the mount's
 * options alone, GlusterFS by the command line of its client process, which command_lines
 * supplies. Reasons are kept apart as seen and unseen, so that the caller can treat them
 * differently, and sharing_hazard joins one such list into text.
 */
#include "platform/host/mount_table.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "platform/dos_name.h"
#include "platform/host/posix.h"

namespace qta::host {
namespace {

// mountinfo writes a blank, a tab, a line end and a backslash in a path as \040, \011, \012 and \134.
std::string unescaped(std::string_view field) {
  // "/mnt/my\040books" becomes "/mnt/my books": 0 * 64 + 4 * 8 + 0 is 32, a blank. A backslash
  // without three octal digits after it is kept as it stands.
  std::string text;
  const auto is_octal = [](char digit) { return digit >= '0' && digit <= '7'; };
  for (std::size_t index = 0; index < field.size(); ++index) {
    const std::string_view code = field.substr(index + 1, 3);
    if (field[index] != '\\' || code.size() < 3 || !std::all_of(code.begin(), code.end(), is_octal)) {
      text += field[index];
      continue;
    }
    text += static_cast<char>((code[0] - '0') * 64 + (code[1] - '0') * 8 + (code[2] - '0'));
    index += code.size();
  }
  return text;
}

// "36 35 98:0 / /mnt/books rw,noatime master:1 - nfs4 server:/books rw,vers=4.2,noac": the mount's own
// options come sixth; after the optional fields and the "-", the type, the source and the file system's.
std::optional<Mount> parse_line(std::string_view line) {
  const std::vector<std::string> fields = pieces_between(" ", line);
  // Six fixed fields, the "-", the type and the source make nine, the fewest a usable line can
  // have.
  if (fields.size() < 9) return std::nullopt;
  // The search starts behind the six fixed fields, because the number of optional fields before
  // the "-" varies. If there is none, the distance to the end is 0 and the line is dropped.
  const auto separator = std::find(fields.begin() + 6, fields.end(), "-");
  if (fields.end() - separator < 3) return std::nullopt;
  // The mount's own options come first and the file system's are added behind them. Mount::value
  // searches from the back, so the file system's win where both give a name.
  Mount mount{unescaped(fields[4]), separator[1], unescaped(separator[2]), pieces_between(",", fields[5])};
  if (fields.end() - separator > 3) {
    for (std::string& option : pieces_between(",", separator[3])) mount.options.push_back(std::move(option));
  }
  return mount;
}

// "/mnt/books" holds "/mnt/books/east" but not "/mnt/books2", since a slash must follow the point.
// The root is handled apart because its slash is already part of the point.
bool holds(std::string_view point, std::string_view directory) {
  if (point == "/") return directory.starts_with('/');
  return directory.starts_with(point) && (directory.size() == point.size() || directory[point.size()] == '/');
}

void add_nfs_hazards(const Mount& mount, std::vector<std::string>& hazards) {
  // A bare nolock has no value to show, so the message then says local_lock=all.
  const auto local_lock = mount.value("local_lock");
  if (mount.has("nolock") || (local_lock && *local_lock != "none"))
    hazards.push_back("its locks stay on this machine (nolock or local_lock=" + local_lock.value_or("all") +
                      ")");
  // Without noac, all four times must be given as 0. One that is absent compares unequal to "0"
  // and so counts as caching.
  constexpr std::array attribute_times = {"acregmin", "acregmax", "acdirmin", "acdirmax"};
  const bool no_attribute_cache =
      mount.has("noac") || std::all_of(attribute_times.begin(), attribute_times.end(),
                                       [&](const char* name) { return mount.value(name) == "0"; });
  if (!no_attribute_cache) hazards.push_back("it keeps file attributes in a cache (noac turns that off)");
  // An absent lookupcache differs from "none" too, so it is reported like a caching one.
  if (mount.value("lookupcache") != "none")
    hazards.push_back("it keeps the names it has looked up in a cache (lookupcache=none turns that off)");
}

void add_smb_hazards(const Mount& mount, std::vector<std::string>& hazards) {
  if (mount.has("nobrl")) hazards.push_back("its locks stay on this machine (nobrl)");
  // Any one of the three options is enough. A mount that names none of them is taken to be
  // caching.
  const bool uncached = mount.value("cache") == "none" || mount.has("directio") || mount.has("forcedirectio");
  if (!uncached) hazards.push_back("it keeps what it reads in a cache (cache=none turns that off)");
}

// mount.glusterfs hands each mount option on to the client as "--name=value".
std::optional<std::string> client_option(const CommandLine& line, std::string_view name) {
  // Searched from the back, so the last of repeated options counts. Only the form with "=" in the
  // same argument is recognised.
  const std::string prefix = "--" + std::string(name) + "=";
  for (auto argument = line.rbegin(); argument != line.rend(); ++argument) {
    if (argument->starts_with(prefix)) return argument->substr(prefix.size());
  }
  return std::nullopt;
}

// Timeouts may be written as fractions: "0", "0.0" and "0.000" all pass. A missing or empty value
// does not, as the client's default would then apply.
bool is_zero(const std::optional<std::string>& value) {
  if (!value || value->empty()) return false;
  return std::all_of(value->begin(), value->end(), [](char digit) { return digit == '0' || digit == '.'; });
}

bool switched_on(const std::optional<std::string>& value) {
  return value == "enable" || value == "on" || value == "yes" || value == "true" || value == "1";
}

std::string without_trailing_slashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The client is recognised by its program's file name and by its last argument, the mount point.
// The prefix test allows longer names, and a trailing slash on the point makes no difference. At
// least two arguments are needed, so the program's name is not taken for the point.
bool is_client_of(const CommandLine& line, const std::string& point) {
  if (line.size() < 2) return false;
  const std::string program = std::filesystem::path(line.front()).filename().string();
  return program.starts_with("glusterfs") && without_trailing_slashes(line.back()) == point;
}

void add_glusterfs_hazards(const Mount& mount, const std::vector<CommandLine>& processes,
                           SharingHazards& hazards) {
  // Added for each GlusterFS mount whatever its options, so such a mount stays under suspicion
  // until station.conf says it was checked.
  hazards.unseen.push_back(
      "it is a GlusterFS mount, and what the volume's own caches keep cannot be seen\n"
      "from a client: they must be switched off on the server");
  const auto client = std::find_if(processes.begin(), processes.end(),
                                   [&](const CommandLine& line) { return is_client_of(line, mount.point); });
  if (client == processes.end()) {
    // Without the client's command line nothing can be said about its options, so this goes to the
    // unseen reasons, which the user may answer for.
    hazards.unseen.push_back(
        "the GlusterFS client that serves the mount is not among this machine's processes");
    return;
  }
  // A client started with only --direct-io-mode=enable leaves
  // "attribute-timeout=0,entry-timeout=0" here, ready to be used as mount options.
  std::vector<std::string> missing;
  if (!switched_on(client_option(*client, "direct-io-mode"))) missing.emplace_back("direct-io-mode=enable");
  if (!is_zero(client_option(*client, "attribute-timeout"))) missing.emplace_back("attribute-timeout=0");
  if (!is_zero(client_option(*client, "entry-timeout"))) missing.emplace_back("entry-timeout=0");
  if (missing.empty()) return;
  std::string options;
  for (const std::string& option : missing) options += (options.empty() ? "" : ",") + option;
  hazards.seen.push_back("its GlusterFS client keeps what it reads in a cache: it was mounted without\n" +
                         options);
}

}  // namespace

std::vector<CommandLine> command_lines(const std::string& proc_directory) {
  std::vector<CommandLine> lines;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(proc_directory, error)) {
    const std::string name = entry.path().filename().string();
    // The directories of processes are named by their numbers; other entries of /proc are passed
    // over.
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    // A process that ended since the directory was listed can no longer be read: it is no longer there.
    const std::optional<std::string> read = read_whole_file((entry.path() / "cmdline").string());
    // Kernel threads have an empty command line and are left out, so the lines returned have at
    // least one argument.
    if (!read || read->empty()) continue;
    const std::string& text = *read;
    CommandLine line;
    // Arguments end with a null character. "glusterfs\0/mnt\0" gives the pieces 0 to 9 and 10 to
    // 14, and the next start, 15, is the size. The min covers a text whose last argument lacks its
    // end.
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = std::min(text.find('\0', start), text.size());
      line.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// Compares the whole option, so asking for "noac" is not answered by "noacl" or by an option with
// a value.
bool Mount::has(std::string_view option) const {
  return std::find(options.begin(), options.end(), option) != options.end();
}

// The "=" must follow the name directly: "vers" finds "4.2" in "vers=4.2" but nothing in
// "version=4.2". The last match wins, and an option without "=" has no value here.
std::optional<std::string> Mount::value(std::string_view name) const {
  for (auto option = options.rbegin(); option != options.rend(); ++option) {
    if (option->size() > name.size() && option->starts_with(name) && (*option)[name.size()] == '=')
      return option->substr(name.size() + 1);
  }
  return std::nullopt;
}

std::optional<Mount> mount_of(std::string_view mount_table, std::string_view directory) {
  std::optional<Mount> innermost;
  for (const std::string& line : pieces_between("\n", mount_table)) {
    auto mount = parse_line(line);
    // For /mnt/books/east the points "/", "/mnt" and "/mnt/books" all match, and the longest is
    // kept. With equal points the later line replaces the earlier, as a later mount on the same
    // point covers the one below.
    if (mount && holds(mount->point, directory) &&
        (!innermost || mount->point.size() >= innermost->point.size()))
      innermost = std::move(mount);
  }
  return innermost;
}

// Types not named here, local disks among them, return two empty lists. The processes matter for
// GlusterFS alone, so callers may pass an empty list for the others.
SharingHazards sharing_hazards(const Mount& mount, const std::vector<CommandLine>& processes) {
  SharingHazards hazards;
  if (mount.type == "fuse.glusterfs") {
    add_glusterfs_hazards(mount, processes, hazards);
  } else if (mount.type == "nfs" || mount.type == "nfs4") {
    add_nfs_hazards(mount, hazards.seen);
  } else if (mount.type == "cifs" || mount.type == "smb3") {
    add_smb_hazards(mount, hazards.seen);
  }
  return hazards;
}

// No reasons give no value rather than an empty text, so callers can test the result as a yes or
// no.
std::optional<std::string> sharing_hazard(const std::vector<std::string>& reasons) {
  if (reasons.empty()) return std::nullopt;
  std::string text;
  for (const std::string& reason : reasons) text += (text.empty() ? "" : ";\n") + reason;
  return text;
}

}  // namespace qta::host
