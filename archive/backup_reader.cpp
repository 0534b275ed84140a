/*
 * Reads a backup disk by disk and hands out its pieces. Opening a disk goes through inspect, which
 * lists the directory and checks the identification record; piece then reads from that listing.
 * Diskettes are asked for until a fitting one is in the drive, while a fixed drive must hold the
 * whole backup or the restore fails. The record of the current disk decides whether and which disk
 * comes next.
 */
#include "archive/backup_reader.h"

#include <algorithm>

#include "archive/backup_switch.h"
#include "archive/endings.h"
#include "archive/selection.h"

namespace qta::archive {
namespace {

// A host directory does not keep the order of writing, but the names tell enough of it: the
// identification file comes first, and the copies of one file follow each other by number.
void put_in_written_order(std::vector<DirectoryEntry>& entries) {
  // The identification file gets -1 to sort to the front, where inspect expects it.
  const auto rank = [](const DirectoryEntry& entry) {
    return entry.name == backup_id_name ? -1 : number_of_name(entry.name);
  };
  // Stable, so entries of equal rank keep the order in which the directory gave them.
  std::stable_sort(
      entries.begin(), entries.end(),
      [&](const DirectoryEntry& first, const DirectoryEntry& second) { return rank(first) < rank(second); });
}

}  // namespace

BackupReader::BackupReader(FileSystem& files, Operator& person, char drive, const Password& password)
    : files_(files),
      person_(person),
      drive_(drive),
      diskette_(is_diskette(files, drive)),
      directory_(backup_directory(files, drive)),
      password_(password) {
  if (!diskette_) settle_backup_switch(files, drive);
}

// Replaces the listing even when the disk is then turned down, so pieces are to be read only after
// a valid result.
BackupReader::Disk BackupReader::inspect(BackupIdRecord& id) {
  if (!files_.exists(directory_name(directory_))) return Disk::no_backup;
  entries_ = find_files(files_, {directory_, std::string(all_files)});
  if (!diskette_) put_in_written_order(entries_);
  if (entries_.empty() || entries_.front().name != backup_id_name) return Disk::no_backup;
  // Entry 0 is the identification file; the pieces start at 1.
  next_ = 1;

  const auto record = leading_record<BackupIdRecord>(files_, directory_ + entries_.front().name);
  if (!record) return Disk::invalid;
  // A wrong password ends the program instead of asking for another disk.
  if (!record->has_password(password_))
    throw StationExit{exit_code::error, "\nInvalid password, resotore aborted."};
  id = *record;
  return id.is_valid() ? Disk::valid : Disk::invalid;
}

BackupIdRecord BackupReader::ask_for_backup_disk(int number) {
  while (true) {
    person_.tell("\n" + put_disk_in_drive(number, drive_));
    person_.wait_until_ready();
    BackupIdRecord id;
    const Disk disk = inspect(id);
    if (disk == Disk::valid) return id;
    person_.tell(
        about_disk(drive_, disk == Disk::no_backup ? "is not a backup disk" : "is not a valid backup disk"));
  }
}

void BackupReader::open_first_disk() {
  if (diskette_) {
    id_ = ask_for_backup_disk(1);
    if (id_.disk_number == 1) return;
    // A disk other than the first is not taken at once. The user is asked again, and the second
    // valid disk is accepted whatever its number, which allows a restore to start in the middle.
    person_.tell(disk_is_in_drive(id_.disk_number, drive_) +
                 "\nUnless you want to restore starting with this disk,");
    id_ = ask_for_backup_disk(1);
    return;
  }
  const Disk disk = inspect(id_);
  if (disk == Disk::no_backup) fail("Drive " + drive_name(drive_) + " does not have a backup to restore");
  // No disk change is possible on a fixed drive, so its one record must be both number 1 and the
  // last.
  if (disk == Disk::invalid || !id_.is_last() || id_.disk_number != 1)
    fail("Drive " + drive_name(drive_) + " does not have a valid backup");
}

bool BackupReader::open_next_disk() {
  if (id_.is_last()) return false;
  const int number = id_.disk_number + 1;
  BackupIdRecord id;
  // The new record stays apart until it fits, because follows compares it with id_, still the
  // previous disk. After disk 2, only a number 3 of the same date and with equal reserved bytes
  // ends the loop.
  do id = ask_for_backup_disk(number);
  while (!follows(id, number));
  id_ = id;
  return true;
}

bool BackupReader::follows(const BackupIdRecord& id, int number) {
  if (!id.has_date_of(id_))
    person_.tell(about_disk(drive_, "is a backup disk from a different day"));
  else if (id.disk_number != number)
    person_.tell(disk_is_in_drive(id.disk_number, drive_));
  else if (bytes_of(id.reserved) != bytes_of(id_.reserved))
    person_.tell(about_disk(drive_, "is not a valid backup disk"));
  else
    return true;
  return false;
}

// Gives the piece at next_ without moving on, so repeated calls give the same one; empty means the
// disk has no more.
std::optional<BackupReader::Piece> BackupReader::piece() {
  if (next_ >= entries_.size()) return std::nullopt;
  Piece piece{directory_ + entries_[next_].name, entries_[next_]};
  piece.header = leading_record<BackupPieceHeader>(files_, piece.path);
  // An invalid header is dropped but the piece is still returned, so callers must test the header
  // before using it.
  if (piece.header && !piece.header->is_valid()) piece.header.reset();
  return piece;
}

}  // namespace qta::archive
