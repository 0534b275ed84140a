#pragma once

#include <string>

#include "platform/file_system.h"

// A new backup to a fixed drive is written in \BACKUP.#BN, beside the old one in \BACKUP, and takes its place
// only once it is complete and on the disk: the old one becomes \BACKUP.#BO, the new one \BACKUP, and the old
// one goes. Whatever stops the backup, \BACKUP holds one whole backup, or, between the two renames,
// \BACKUP.#BN does, which whoever next reads or writes a backup on the drive puts in place
// (settle_backup_switch).

namespace qta::archive {

// "D:\BACKUP.#BN\"
std::string new_backup_directory(char drive);

// Puts the complete backup of new_backup_directory() in the place of the old one.
void switch_to_new_backup(FileSystem& files, char drive);

// Completes a switch that stopped between its renames and removes an old backup that it left. A new backup
// that is not complete stays where it is, for the backup that wrote it may still be at work.
void settle_backup_switch(FileSystem& files, char drive);

// Removes every file of the directory and then the directory, as far as it can.
void remove_directory_and_files(FileSystem& files, const std::string& directory);

}  // namespace qta::archive
