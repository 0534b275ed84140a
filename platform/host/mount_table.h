#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the host's mount table (the text of /proc/self/mountinfo) tells of the file system under a directory,
// as far as sharing it with other machines goes. Nothing beyond the table is looked at or guessed.

namespace qta::host {

struct Mount {
  std::string point;
  std::string type;    // "ext4", "nfs4", "fuse.glusterfs", ...
  std::string source;  // "server:/export"
  // Those of the mount and those of its file system, as "name" or "name=value".
  std::vector<std::string> options;

  bool has(std::string_view option) const;
  // The value of "name=value"; nothing when the option is not there.
  std::optional<std::string> value(std::string_view name) const;
};

// The mount that holds an absolute directory: the innermost one, and of several on one point the last.
std::optional<Mount> mount_of(std::string_view mount_table, std::string_view directory);

// Why the options of a network or FUSE mount are known to keep what another machine writes from being
// read at once, or to keep locks from reaching other machines; nothing when they are not.
std::optional<std::string> sharing_hazard(const Mount& mount);

}  // namespace qta::host
