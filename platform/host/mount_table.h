#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the host's mount table (the text of /proc/self/mountinfo) tells of the file system under a directory,
// as far as sharing it with other machines goes, and what the command line of a FUSE mount's client adds to
// it. Nothing beyond the two is looked at or guessed.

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

// A process's arguments, as /proc/PID/cmdline holds them.
using CommandLine = std::vector<std::string>;

// The command lines of the processes in a directory that is laid out as /proc is. Processes that end
// meanwhile, or whose lines cannot be read, are left out.
std::vector<CommandLine> command_lines(const std::string& proc_directory);

struct SharingHazards {
  // Seen in the options of the mount or of its client: nobody's word makes such a drive safe.
  std::vector<std::string> seen;
  // What this machine cannot see, and the user checks: the caches of a GlusterFS volume.
  std::vector<std::string> unseen;

  bool empty() const { return seen.empty() && unseen.empty(); }
};

// Why a network or FUSE mount may keep what another machine writes from being read at once, or keep locks
// from reaching other machines. The processes are the host's, among which a
// GlusterFS mount's client is found: the glusterfs process whose command line ends with the mount point.
SharingHazards sharing_hazards(const Mount& mount, const std::vector<CommandLine>& processes);

// The reasons, a line or two each; nothing when there are none.
std::optional<std::string> sharing_hazard(const std::vector<std::string>& reasons);

}  // namespace qta::host
