#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "archive/backup_records.h"
#include "archive/copier.h"

namespace qta::archive {

// The disks that a backup is written to: asks for them, clears and labels them, and names the pieces.
//
// A fixed drive's \BACKUP directory is one backup's alone while it runs: its identification file is held
// open from the start, and made empty where there is none, so that a second backup is turned away before
// it deletes anything. An identification file that this backup made and never wrote goes again at the end.
// Unless it appends, the backup is written beside the old one and takes its place once it is complete
// (archive/backup_switch.h).
class BackupWriter {
 public:
  BackupWriter(FileSystem& files, Operator& person, char drive, const DateTime& today,
               const Password& password);
  ~BackupWriter();
  BackupWriter(const BackupWriter&) = delete;
  BackupWriter& operator=(const BackupWriter&) = delete;

  // The first disk of an append is the last one of the earlier backup, whose date and password it keeps.
  void continue_last_disk();
  // Finishes the disk in use, if any, and gets the next one.
  void leave_disk();
  void begin_disk();
  // After the disk in use was formatted: begin_disk() asks for it again under the same number.
  void forget_disk() { disk_open_ = false; }
  // Marks the disk in use as the last.
  void finish();

  bool has_disk() const { return disk_open_; }
  bool on_diskette() const { return diskette_; }
  // The longest piece, with its header, that the disk takes; 0 when it is full.
  std::uint64_t room();
  // Nothing when the diskette has no room for another file.
  std::optional<NamedFile> create_piece(const std::string& name);

 private:
  std::string id_path() const { return directory_ + std::string(backup_id_name); }
  void hold_directory();
  std::optional<BackupIdRecord> read_id();
  void rewrite_id(std::uint8_t last_disk_flag);
  DosError write_id();
  void ask_for_last_disk();
  void ask_for_empty_disk();
  std::optional<int> number_if_just_written();
  bool label_disk();
  void clear_disk();
  void take_stock();
  void note_name(const std::string& name);
  std::string free_name(const std::string& name);
  void report_full_root();
  void begin_new_backup();

  FileSystem& files_;
  Operator& person_;
  char drive_;
  bool diskette_;
  std::string directory_;
  BackupIdRecord id_;  // of the disk in use, or of the one to ask for
  bool disk_open_ = false;
  bool holds_pieces_ = false;
  std::set<std::string> names_;
  int highest_number_ = 0;
  std::map<int, DateTime> finished_disks_;  // by number, with the time of their identification files
  FileHandle held_id_;                      // on a fixed drive
  bool made_empty_id_ = false;
  bool made_directory_ = false;
  bool appending_ = false;
  bool beside_old_ = false;  // writing the new backup of a fixed drive beside the old one
};

}  // namespace qta::archive
