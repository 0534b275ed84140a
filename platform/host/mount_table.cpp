#include "platform/host/mount_table.h"

#include <algorithm>
#include <array>

#include "platform/dos_name.h"

namespace qta::host {
namespace {

// mountinfo writes a blank, a tab, a line end and a backslash in a path as \040, \011, \012 and \134.
std::string unescaped(std::string_view field) {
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
  if (fields.size() < 9) return std::nullopt;
  const auto separator = std::find(fields.begin() + 6, fields.end(), "-");
  if (fields.end() - separator < 3) return std::nullopt;
  Mount mount{unescaped(fields[4]), separator[1], unescaped(separator[2]), pieces_between(",", fields[5])};
  if (fields.end() - separator > 3) {
    for (std::string& option : pieces_between(",", separator[3])) mount.options.push_back(std::move(option));
  }
  return mount;
}

bool holds(std::string_view point, std::string_view directory) {
  if (point == "/") return directory.starts_with('/');
  return directory.starts_with(point) && (directory.size() == point.size() || directory[point.size()] == '/');
}

void add_nfs_hazards(const Mount& mount, std::vector<std::string>& hazards) {
  const auto local_lock = mount.value("local_lock");
  if (mount.has("nolock") || (local_lock && *local_lock != "none"))
    hazards.push_back("its locks stay on this machine (nolock or local_lock=" + local_lock.value_or("all") +
                      ")");
  constexpr std::array attribute_times = {"acregmin", "acregmax", "acdirmin", "acdirmax"};
  const bool no_attribute_cache =
      mount.has("noac") || std::all_of(attribute_times.begin(), attribute_times.end(),
                                       [&](const char* name) { return mount.value(name) == "0"; });
  if (!no_attribute_cache) hazards.push_back("it keeps file attributes in a cache (noac turns that off)");
  if (mount.value("lookupcache") != "none")
    hazards.push_back("it keeps the names it has looked up in a cache (lookupcache=none turns that off)");
}

void add_smb_hazards(const Mount& mount, std::vector<std::string>& hazards) {
  if (mount.has("nobrl")) hazards.push_back("its locks stay on this machine (nobrl)");
  const bool uncached = mount.value("cache") == "none" || mount.has("directio") || mount.has("forcedirectio");
  if (!uncached) hazards.push_back("it keeps what it reads in a cache (cache=none turns that off)");
}

}  // namespace

bool Mount::has(std::string_view option) const {
  return std::find(options.begin(), options.end(), option) != options.end();
}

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
    if (mount && holds(mount->point, directory) &&
        (!innermost || mount->point.size() >= innermost->point.size()))
      innermost = std::move(mount);
  }
  return innermost;
}

std::optional<std::string> sharing_hazard(const Mount& mount) {
  std::vector<std::string> hazards;
  if (mount.type == "fuse.glusterfs") {
    hazards.push_back(
        "it is a GlusterFS mount, which caches reads unless it is set up not to, and a mount table cannot "
        "show "
        "how it is set up");
  } else if (mount.type == "nfs" || mount.type == "nfs4") {
    add_nfs_hazards(mount, hazards);
  } else if (mount.type == "cifs" || mount.type == "smb3") {
    add_smb_hazards(mount, hazards);
  }
  if (hazards.empty()) return std::nullopt;
  std::string reasons;
  for (const std::string& hazard : hazards) reasons += (reasons.empty() ? "" : "; ") + hazard;
  return reasons;
}

}  // namespace qta::host
