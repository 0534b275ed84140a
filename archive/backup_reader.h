#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archive/backup_records.h"
#include "archive/operator.h"

namespace qta::archive {

// The disks that a backup is read from: asks for them in turn, checks that they belong together and
// that the password is right, and goes through their pieces.
class BackupReader {
 public:
  struct Piece {
    std::string path;
    DirectoryEntry entry;
    std::optional<BackupPieceHeader> header;  // only a valid one
  };

  BackupReader(FileSystem& files, Operator& person, char drive, const Password& password);

  void open_first_disk();
  // False when the disk in use is the last.
  [[nodiscard]] bool open_next_disk();
  int disk_number() const { return id_.disk_number; }
  bool on_diskettes() const { return diskette_; }

  // The first piece of this disk that has not been passed; nothing after its last.
  std::optional<Piece> piece();
  void pass_piece() { ++next_; }

 private:
  enum class Disk { no_backup, invalid, valid };

  Disk inspect(BackupIdRecord& id);
  BackupIdRecord ask_for_backup_disk(int number);
  bool follows(const BackupIdRecord& id, int number);

  FileSystem& files_;
  Operator& person_;
  char drive_;
  bool diskette_;
  std::string directory_;
  Password password_;
  BackupIdRecord id_;
  std::vector<DirectoryEntry> entries_;
  std::size_t next_ = 0;
};

}  // namespace qta::archive
