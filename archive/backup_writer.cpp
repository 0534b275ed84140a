#include "archive/backup_writer.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "archive/backup_switch.h"
#include "archive/endings.h"
#include "archive/selection.h"

namespace qta::archive {

BackupWriter::BackupWriter(FileSystem& files, Operator& person, char drive, const DateTime& today,
                           const Password& password)
    : files_(files),
      person_(person),
      drive_(drive),
      diskette_(is_diskette(files, drive)),
      directory_(backup_directory(files, drive)) {
  id_.disk_number = 1;
  id_.backup_year = static_cast<std::int16_t>(today.year);
  id_.backup_month = static_cast<std::uint8_t>(today.month);
  id_.backup_day = static_cast<std::uint8_t>(today.day);
  id_.backup_password = password;
  if (!diskette_) {
    settle_backup_switch(files, drive);
    hold_directory();
  }
}

// A new backup that did not come to its end goes, and the old one stays.
BackupWriter::~BackupWriter() {
  const CriticalErrorScope without_prompts(files_, nullptr);
  if (beside_old_) remove_directory_and_files(files_, directory_);
  directory_ = backup_directory(files_, drive_);
  if (!made_empty_id_ || !held_id_) return;
  held_id_.reset();
  static_cast<void>(files_.remove(id_path()));
  if (made_directory_) static_cast<void>(files_.remove_directory(directory_name(directory_)));
}

// Two backups that start at one moment may both find no identification file: one of them creates it.
void BackupWriter::hold_directory() {
  const std::string directory = directory_name(directory_);
  if (!files_.exists(directory)) {
    require(files_.make_directory(directory), "creating", directory);
    made_directory_ = true;
  }
  const auto refuse = [&] {
    fail("Another station is backing up to " + directory + "; try again when it has finished");
  };
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto held = files_.open(id_path(), {Access::read_write, Sharing::deny_write});
    if (held.error() == DosError::access_denied) {
      require(files_.set_attributes(id_path(), attribute::normal), "opening", id_path());
      held = files_.open(id_path(), {Access::read_write, Sharing::deny_write});
    }
    if (held.error() == DosError::sharing_violation) refuse();
    if (held.error() != DosError::file_not_found) {
      held_id_ = require(std::move(held), "opening", id_path());
      return;
    }
    auto made = files_.create(id_path(), Creation::must_be_new, Sharing::deny_write);
    if (made.error() == DosError::file_exists) continue;
    held_id_ = require(std::move(made), "creating", id_path());
    made_empty_id_ = true;
    return;
  }
  refuse();
}

std::optional<BackupIdRecord> BackupWriter::read_id() {
  return files_.exists(id_path()) ? leading_record<BackupIdRecord>(files_, id_path()) : std::nullopt;
}

void BackupWriter::rewrite_id(std::uint8_t last_disk_flag) {
  id_.last_disk_flag = last_disk_flag;
  const std::string path = id_path();
  if (held_id_ && !beside_old_) return require(write_id(), "writing", path);
  const NamedFile file{path,
                       require(files_.open(path, {Access::read_write, Sharing::deny_all}), "opening", path)};
  file.write_at(0, bytes_of(id_));
  require(file.file->close(), "closing", path);
}

// The disk stays marked as the last until it is left, so an append that fails spares the earlier backup.
void BackupWriter::continue_last_disk() {
  appending_ = true;
  if (diskette_) {
    ask_for_last_disk();
  } else {
    const auto id = read_id();
    if (!id || !id->is_last())
      fail("Drive " + drive_name(drive_) + " does not have a valid backup for appending");
    id_ = *id;
  }
  take_stock();
  holds_pieces_ = true;
  if (room() == 0) person_.tell(about_disk(drive_, "has no space available"));
}

void BackupWriter::ask_for_last_disk() {
  while (true) {
    person_.tell("Put the last backup disk in drive " + drive_name(drive_) + "\n");
    person_.wait_until_ready();
    const auto id = read_id();
    if (id && id->is_last()) {
      id_ = *id;
      return;
    }
    person_.tell(about_disk(drive_, id ? "is not the last backup disk" : "is not a backup disk"));
  }
}

// A diskette whose root has no room for even one piece would break a split file: it is asked for again.
void BackupWriter::leave_disk() {
  if (disk_open_ && !holds_pieces_) report_full_root();
  if (disk_open_ && holds_pieces_) {
    if (id_.is_last()) rewrite_id(flag_more);
    finished_disks_[id_.disk_number] = require(files_.describe(id_path()), "reading", id_path()).modified;
    id_.disk_number += 1;
  }
  disk_open_ = false;
}

void BackupWriter::begin_disk() {
  id_.last_disk_flag = flag_more;
  do ask_for_empty_disk();
  while (!label_disk());
  take_stock();
  holds_pieces_ = false;
}

void BackupWriter::finish() {
  rewrite_id(flag_last);
  if (!beside_old_) {
    if (held_id_) require(std::exchange(held_id_, nullptr)->close(), "closing", id_path());
    return;
  }
  // The old backup's identification file was held only to keep other backups away; it goes with its backup.
  held_id_.reset();
  made_empty_id_ = false;
  made_directory_ = false;
  switch_to_new_backup(files_, drive_);
  beside_old_ = false;
  directory_ = backup_directory(files_, drive_);
}

// Through the handle that holds the directory, which nothing else may write.
DosError BackupWriter::write_id() {
  DosError error = held_id_->write_at(0, bytes_of(id_));
  if (!failed(error)) error = held_id_->resize(sizeof id_);
  if (!failed(error)) error = held_id_->sync();
  if (!failed(error)) made_empty_id_ = false;
  return error;
}

void BackupWriter::ask_for_empty_disk() {
  const auto found = diskette_ ? std::vector<DirectoryEntry>() : find_files(files_, {directory_, "*.*"});
  const bool only_made_here = made_empty_id_ && found.size() == 1 && found.front().name == backup_id_name;
  const bool nothing_to_lose = !diskette_ && (found.empty() || only_made_here);
  if (nothing_to_lose) return;
  person_.tell("Warning - all files in the " + directory_name(directory_) + " directory will be deleted\n");
  person_.tell("If you do not want these files to be deleted, then press Ctrl-C\n\n");
  if (diskette_) person_.tell(put_disk_in_drive(id_.disk_number, drive_));
  person_.wait_until_ready();
}

// Clearing a disk that was not changed at the prompt would ruin the backup without a word.
std::optional<int> BackupWriter::number_if_just_written() {
  const auto id = finished_disks_.empty() ? std::nullopt : read_id();
  if (!id || id->is_last() || !id->has_date_of(id_)) return std::nullopt;
  const auto finished = finished_disks_.find(id->disk_number);
  const auto entry = files_.describe(id_path());
  if (finished == finished_disks_.end() || !entry || entry->modified != finished->second) return std::nullopt;
  return finished->first;
}

bool BackupWriter::label_disk() {
  if (const auto number = number_if_just_written()) {
    person_.tell(disk_is_in_drive(*number, drive_));
    return false;
  }
  if (!diskette_ && !appending_) begin_new_backup();
  const std::string directory = directory_name(directory_);
  if (!files_.exists(directory)) require(files_.make_directory(directory), "creating", directory);
  clear_disk();
  const DosError error = held_id_ && !beside_old_ ? write_id() : write_file(files_, id_path(), bytes_of(id_));
  if (diskette_ && is_full(error)) {
    report_full_root();
    return false;
  }
  require(error, "creating", id_path());
  if (room() > 0) return true;
  person_.tell(about_disk(drive_, "has no space available"));
  return false;
}

// What a backup that stopped left beside the old one is no backup.
void BackupWriter::begin_new_backup() {
  directory_ = new_backup_directory(drive_);
  beside_old_ = true;
}

// The identification file goes first, so that what an interruption leaves is not taken for a backup. One
// that is held is emptied instead.
void BackupWriter::clear_disk() {
  std::vector<DirectoryEntry> entries = find_files(files_, {directory_, std::string(all_files)});
  if (held_id_ && !beside_old_) {
    require(held_id_->resize(0), "deleting", id_path());
    require(held_id_->sync(), "deleting", id_path());
    std::erase_if(entries, [](const DirectoryEntry& entry) { return entry.name == backup_id_name; });
  }
  std::stable_partition(entries.begin(), entries.end(),
                        [](const DirectoryEntry& entry) { return entry.name == backup_id_name; });
  for (const DirectoryEntry& entry : entries) {
    const std::string path = directory_ + entry.name;
    if ((entry.attributes & ~attribute::archive) != 0)
      require(files_.set_attributes(path, attribute::normal), "deleting", path);
    require(files_.remove(path), "deleting", path);
  }
}

void BackupWriter::report_full_root() {
  person_.tell("The root directory of the disk in drive " + drive_name(drive_) + " is full\n");
}

// A fixed drive is the only disk of its backup, and may have far more room than it can report.
std::uint64_t BackupWriter::room() {
  const std::int64_t free = require(files_.space(drive_), "reading", "disk space").free_bytes();
  if (diskette_) return static_cast<std::uint64_t>(free);
  if (free == 0) fail_out_of_space(drive_);
  return std::numeric_limits<std::uint64_t>::max();
}

void BackupWriter::take_stock() {
  names_.clear();
  highest_number_ = 0;
  const FileSpec everything{directory_, std::string(all_files)};
  for (const DirectoryEntry& entry : find_files(files_, everything, hidden_or_system | attribute::directory))
    note_name(entry.name);
  disk_open_ = true;
}

void BackupWriter::note_name(const std::string& name) {
  names_.insert(name);
  highest_number_ = std::max(highest_number_, number_of_name(name));
}

// Numbers only rise, on an append too: on a fixed drive they alone tell which copy of a file is the newest.
std::string BackupWriter::free_name(const std::string& name) {
  if (!names_.contains(name)) return name;
  const auto numbered = numbered_name(name, highest_number_ + 1);
  if (!numbered) fail("Error creating " + directory_ + name);
  return *numbered;
}

std::optional<NamedFile> BackupWriter::create_piece(const std::string& name) {
  const std::string piece_name = free_name(name);
  const std::string path = directory_ + piece_name;
  auto created = files_.create(path, Creation::must_be_new);
  if (diskette_ && is_full(created.error())) return std::nullopt;
  NamedFile piece{path, require(std::move(created), "creating", path)};
  note_name(piece_name);
  holds_pieces_ = true;
  return piece;
}

}  // namespace qta::archive
