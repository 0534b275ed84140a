#pragma once

#include <array>
#include <map>

#include "platform/file_system.h"
#include "platform/host/critical_errors.h"

namespace qta::host {

// A station's drive letters and current directories. Open files must be closed before it goes.
class StationFileSystem final : public FileSystem {
 public:
  // The letter is a capital.
  void mount(char letter, std::unique_ptr<Drive> drive);

  // Where the host keeps a file or directory of a fixed drive.
  std::optional<std::string> host_path(std::string_view path);
  // The DOS path of a host directory, on the innermost drive that holds it.
  std::optional<std::string> dos_path(const std::string& host_directory);

  DosResult<FileHandle> open(std::string_view path, OpenMode mode) override;
  DosResult<FileHandle> create(std::string_view path, Creation creation, Sharing sharing,
                               Guard guard) override;
  DosResult<TemporaryFile> create_unique(std::string_view directory) override;
  DosError remove(std::string_view path) override;
  DosError rename(std::string_view from, std::string_view to) override;
  DosError replace(std::string_view from, std::string_view to) override;
  DosError make_directory(std::string_view path) override;
  DosError remove_directory(std::string_view path) override;
  DosResult<DirectoryEntry> describe(std::string_view path) override;
  DosResult<std::vector<DirectoryEntry>> find(std::string_view pattern, Attributes also) override;
  DosError set_attributes(std::string_view path, Attributes attributes) override;
  DosError sync_file(std::string_view path) override;
  DosError sync_together(const std::vector<File*>& files) override;
  DosResult<std::string> full_path(std::string_view path) override;
  bool same_file(std::string_view first, std::string_view second) override;
  char current_drive() const override { return current_drive_; }
  DosError select_drive(char letter) override;
  DosResult<std::string> current_directory(char letter) override;
  DosError change_directory(std::string_view path) override;
  DosResult<DiskSpace> space(char letter) override;
  Drive* drive(char letter) override;
  CriticalErrorHandler& critical_error_handler() override { return critical_errors_.handler(); }

 private:
  struct Mount {
    std::unique_ptr<Drive> drive;
    DrivePath current_directory;
  };
  struct Location {
    char letter;
    DrivePath path;

    bool operator==(const Location&) const = default;
    std::string text() const;
  };
  enum Intent : bool { reading, writing };

  Mount& mount_of(char capital) { return mounts_[static_cast<std::size_t>(capital - 'A')]; }
  // Judges the text alone, not what is on the disk. An empty path is the current directory.
  DosResult<Location> resolve(std::string_view path);
  template <class Operation>
  auto at(const DosResult<Location>& location, Intent intent, Operation operation);
  DosResult<FileHandle> watched(DosResult<FileHandle> file, const DosResult<Location>& location);
  DosError move(std::string_view from, std::string_view to, Creation creation);
  // Before a file of a directory is opened or made: what a restore left there half done is finished, and a
  // restore at work there is waited for. sharing_violation when it stays at work.
  DosError settle_replacements(const Location& file);
  bool has_intent(const Location& directory);
  DosResult<std::vector<DirectoryEntry>> matching(std::string_view pattern);

  std::array<Mount, 'Z' - 'A' + 1> mounts_;
  char current_drive_ = 'C';
  CriticalErrors critical_errors_;
  // The host directory of each DOS directory whose intent was looked for, so that a look costs one stat.
  std::map<std::string, std::string> intent_paths_;
  bool settling_ = false;
};

}  // namespace qta::host
