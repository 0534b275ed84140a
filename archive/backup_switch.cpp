#include "archive/backup_switch.h"

#include "archive/backup_records.h"
#include "archive/endings.h"
#include "archive/paths.h"

namespace qta::archive {
namespace {

std::string old_backup_directory(char drive) { return drive_name(drive) + "\\BACKUP.#BO\\"; }

bool is_directory(FileSystem& files, const std::string& directory) {
  const auto entry = files.describe(directory_name(directory));
  return entry && entry->is_directory();
}

bool holds_complete_backup(FileSystem& files, const std::string& directory) {
  const std::string id_path = directory + std::string(backup_id_name);
  if (!files.exists(id_path)) return false;
  const auto id = leading_record<BackupIdRecord>(files, id_path);
  return id && id->is_valid() && id->is_last();
}

DosError rename_directory(FileSystem& files, const std::string& from, const std::string& to) {
  return files.rename(directory_name(from), directory_name(to));
}

}  // namespace

std::string new_backup_directory(char drive) { return drive_name(drive) + "\\BACKUP.#BN\\"; }

void switch_to_new_backup(FileSystem& files, char drive) {
  const std::string current = backup_directory(files, drive);
  const std::string fresh = new_backup_directory(drive);
  const std::string old = old_backup_directory(drive);
  if (is_directory(files, old)) remove_directory_and_files(files, old);
  if (is_directory(files, current))
    require(rename_directory(files, current, old), "renaming", directory_name(current));
  require(rename_directory(files, fresh, current), "renaming", directory_name(fresh));
  // The directory itself and the drive's root, where the renames were made.
  require(files.sync_file(directory_name(current)), "closing", directory_name(current));
  const CriticalErrorScope without_prompts(files, nullptr);
  remove_directory_and_files(files, old);
}

void settle_backup_switch(FileSystem& files, char drive) {
  const std::string current = backup_directory(files, drive);
  const std::string fresh = new_backup_directory(drive);
  const std::string old = old_backup_directory(drive);
  const CriticalErrorScope without_prompts(files, nullptr);
  if (!is_directory(files, current) && is_directory(files, fresh) && holds_complete_backup(files, fresh)) {
    if (failed(rename_directory(files, fresh, current))) return;
    static_cast<void>(files.sync_file(directory_name(current)));
  }
  if (is_directory(files, current) && is_directory(files, old)) remove_directory_and_files(files, old);
}

void remove_directory_and_files(FileSystem& files, const std::string& directory) {
  const auto found = files.find(directory + std::string(all_files), hidden_or_system);
  for (const DirectoryEntry& entry : found ? *found : std::vector<DirectoryEntry>()) {
    const std::string path = directory + entry.name;
    if ((entry.attributes & ~attribute::archive) != 0)
      static_cast<void>(files.set_attributes(path, attribute::normal));
    static_cast<void>(files.remove(path));
  }
  static_cast<void>(files.remove_directory(directory_name(directory)));
}

}  // namespace qta::archive
