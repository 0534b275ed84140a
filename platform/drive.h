#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"

namespace qta {

// DOS attribute bits.
using Attributes = std::uint8_t;
namespace attribute {
inline constexpr Attributes normal = 0x00;
inline constexpr Attributes read_only = 0x01;
inline constexpr Attributes hidden = 0x02;
inline constexpr Attributes system = 0x04;
inline constexpr Attributes volume_label = 0x08;
inline constexpr Attributes directory = 0x10;
inline constexpr Attributes archive = 0x20;
}  // namespace attribute

struct DirectoryEntry {
  std::string name;  // 8.3, in capitals
  Attributes attributes = attribute::normal;
  std::uint64_t size = 0;
  DateTime modified;

  bool is_directory() const { return (attributes & attribute::directory) != 0; }
};

// As DOS could hold it: at most 32,767 clusters of at most 16,384 bytes, however large the disk.
struct DiskSpace {
  int free_clusters = 0;
  int bytes_per_cluster = 0;

  std::int64_t free_bytes() const { return std::int64_t{free_clusters} * bytes_per_cluster; }
};

// The diskette classes are numbered as the BIOS numbers them.
enum class DriveKind { fixed = 0, diskette_360 = 1, diskette_1200 = 2, diskette_720 = 3, diskette_1440 = 4 };

enum class Creation { replace_existing, must_be_new };

// The checked 8.3 names, in capitals, that lead from a drive's root to a file or directory.
using DrivePath = std::vector<std::string>;

class Diskette;

// What stands behind a drive letter. Programs go through FileSystem, which resolves their paths
// and puts a drive's critical errors to the handler in force.
class Drive {
 public:
  virtual ~Drive() = default;

  virtual DriveKind kind() const = 0;
  // The drive at track level, for the formatter; null for a fixed drive.
  virtual Diskette* diskette() { return nullptr; }
  // Where the host keeps this path, for a drive that is a host directory.
  virtual std::optional<std::string> host_path(const DrivePath&) { return std::nullopt; }

  virtual DosResult<FileHandle> open(const DrivePath& path, OpenMode mode) = 0;
  virtual DosResult<FileHandle> create(const DrivePath& path, OpenMode mode, Creation creation) = 0;
  virtual DosError remove(const DrivePath& path) = 0;
  virtual DosError rename(const DrivePath& from, const DrivePath& to, Creation creation) = 0;
  virtual DosError make_directory(const DrivePath& path) = 0;
  virtual DosError remove_directory(const DrivePath& path) = 0;

  virtual DosResult<DirectoryEntry> describe(const DrivePath& path) = 0;
  // Without "." and "..". A diskette keeps its directory order; a host directory comes sorted by name.
  virtual DosResult<std::vector<DirectoryEntry>> list(const DrivePath& directory) = 0;
  virtual DosError set_attributes(const DrivePath& path, Attributes attributes) = 0;
  virtual DosResult<DiskSpace> space() = 0;
  // Puts on the disk what any handle, of any station on this machine, has written to the file.
  virtual DosError sync_file(const DrivePath& /*path*/) { return DosError::none; }
};

}  // namespace qta
