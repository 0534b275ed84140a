#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "support/fields.h"

// What a backup disk holds: an identification file, then one piece of each file.

namespace qta::archive {

inline constexpr std::string_view backup_id_name = "BACKUPID.@@@";
inline constexpr std::uint8_t flag_last = 255;
inline constexpr std::uint8_t flag_more = 0;

using Password = Text<8>;

struct BackupIdRecord {
  std::uint8_t last_disk_flag = flag_more;  //  0
  Int16 disk_number;                        //  1  from 1
  Int16 backup_year;                        //  3
  std::uint8_t backup_day = 0;              //  5
  std::uint8_t backup_month = 0;            //  6
  Zeros<44> reserved;                       //  7
  Password backup_password;                 // 51
  Zeros<69> unused;                         // 59

  bool is_last() const { return last_disk_flag == flag_last; }
  bool is_valid() const;
  bool has_date_of(const BackupIdRecord& other) const;
  // Zero bytes count as blanks, so that a backup made without a password is opened by an empty one.
  bool has_password(const Password& password) const;
};
static_assert(sizeof(BackupIdRecord) == 128);

struct BackupPieceHeader {
  std::uint8_t piece_flag = flag_more;  //  0  flag_last when this piece ends the file
  Int16 piece_number;                   //  1  from 1
  Zeros<2> reserved;                    //  3
  Zeros<78> source_path;                //  5  without the drive, ended by a zero byte
  std::uint8_t path_length = 0;         // 83  counting that byte
  Zeros<44> unused;                     // 84

  static BackupPieceHeader make(std::string_view path, int number, bool last);
  // A path comes from a disk that anybody may have written, so only a plain absolute one is taken.
  static bool can_hold(std::string_view path);

  std::string path() const;
  bool is_last() const { return piece_flag == flag_last; }
  // Whether every byte is as make() would have set it.
  bool is_valid() const;
};
static_assert(sizeof(BackupPieceHeader) == 128);

// From SYSCOMP.D@@ in the current directory; a blank and seven zero bytes when that cannot be read.
Password utilities_password(FileSystem& files);

// "A:\" on a diskette, "D:\BACKUP\" on a fixed drive.
std::string backup_directory(FileSystem& files, char drive);

// The record at the start of a file; nothing when the file is too short for it.
template <DiskRecord Record>
std::optional<Record> leading_record(FileSystem& files, const std::string& path);

// A piece that cannot have its file's own name gets the extension @01, @02, ... @99, @A0, ... @ZZ.
// Nothing beyond those; 0 for a name with any other extension.
std::optional<std::string> numbered_name(std::string_view name, int number);
int number_of_name(std::string_view name);

}  // namespace qta::archive
