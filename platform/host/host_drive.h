#pragma once

#include <string>

#include "platform/drive.h"

namespace qta::host {

// A fixed or network drive: a host directory. Host names in any case are found, the one in capitals
// first; those that do not fit 8.3, and whatever is neither file nor directory, are not seen.
// A root that has gone away makes the drive not ready.
class HostDrive final : public Drive {
 public:
  // The clock paces the waits for a latch and must outlive the drive's open files.
  HostDrive(std::string root, Clock& clock) : root_(std::move(root)), clock_(clock) {}

  DriveKind kind() const override { return DriveKind::fixed; }
  std::optional<std::string> host_path(const DrivePath& path) override;

  DosResult<FileHandle> open(const DrivePath& path, OpenMode mode) override;
  DosResult<FileHandle> create(const DrivePath& path, OpenMode mode, Creation creation) override;
  DosError remove(const DrivePath& path) override;
  DosError rename(const DrivePath& from, const DrivePath& to, Creation creation) override;
  DosError make_directory(const DrivePath& path) override;
  DosError remove_directory(const DrivePath& path) override;
  DosResult<DirectoryEntry> describe(const DrivePath& path) override;
  DosResult<std::vector<DirectoryEntry>> list(const DrivePath& directory) override;
  DosError set_attributes(const DrivePath& path, Attributes attributes) override;
  DosResult<DiskSpace> space() override;
  DosError sync_file(const DrivePath& path) override;

 private:
  // The host path, whose last name need not exist.
  DosResult<std::string> locate(const DrivePath& path) const;
  DosResult<FileHandle> create_new(const std::string& path, OpenMode mode);
  DosResult<FileHandle> create_again(const std::string& path, OpenMode mode);

  std::string root_;
  Clock& clock_;
};

// Free space as DOS counts it: in clusters of the drive's own block size, from 512 bytes up to 16,384, and
// larger ones only where the count would pass 32,767. What lies beyond 32,767 clusters of 16,384 bytes
// is not counted.
DiskSpace dos_disk_space(std::uint64_t free_bytes, std::uint64_t block_size);

}  // namespace qta::host
