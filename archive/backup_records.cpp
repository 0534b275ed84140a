#include "archive/backup_records.h"

#include "archive/copier.h"
#include "archive/endings.h"
#include "archive/paths.h"

namespace qta::archive {
namespace {

constexpr std::size_t password_offset = 355;
constexpr std::size_t system_header_bytes = 364;

constexpr std::string_view digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int radix = digits.size();
constexpr int first_lettered = 100;
constexpr int lettered_shift = 10 * radix - first_lettered;  // makes 100 read "A0"

std::string with_blanks_for_zeros(const Password& password) {
  std::string text = password.str();
  for (char& character : text)
    if (character == '\0') character = ' ';
  return text;
}

}  // namespace

bool BackupIdRecord::is_valid() const {
  return (is_last() || last_disk_flag == flag_more) && disk_number > 0 && backup_year >= 1980 &&
         backup_year <= 2099 && backup_month >= 1 && backup_month <= 12 && backup_day >= 1 &&
         backup_day <= 31;
}

bool BackupIdRecord::has_date_of(const BackupIdRecord& other) const {
  return backup_year == other.backup_year && backup_month == other.backup_month &&
         backup_day == other.backup_day;
}

bool BackupIdRecord::has_password(const Password& password) const {
  return with_blanks_for_zeros(backup_password) == with_blanks_for_zeros(password);
}

BackupPieceHeader BackupPieceHeader::make(std::string_view path, int number, bool last) {
  BackupPieceHeader header;
  header.piece_flag = last ? flag_last : flag_more;
  header.piece_number = static_cast<std::int16_t>(number);
  header.path_length = static_cast<std::uint8_t>(path.copy(header.source_path.bytes, sizeof source_path) + 1);
  return header;
}

bool BackupPieceHeader::can_hold(std::string_view path) {
  return path.size() < sizeof source_path && is_plain_absolute_path(path);
}

std::string BackupPieceHeader::path() const {
  const std::string_view field = bytes_of(source_path);
  return std::string(field.substr(0, field.find('\0')));
}

bool BackupPieceHeader::is_valid() const {
  return can_hold(path()) && bytes_of(*this) == bytes_of(make(path(), piece_number, is_last()));
}

Password utilities_password(FileSystem& files) {
  std::string header(system_header_bytes, '\0');
  if (const auto file = files.open("SYSCOMP.D@@", {Access::read, Sharing::deny_none})) {
    const auto count = (*file)->read_at(0, header);
    if (count && *count == header.size()) return Password(header.substr(password_offset));
  }
  return Password(" " + std::string(Password::size() - 1, '\0'));
}

std::string backup_directory(FileSystem& files, char drive) {
  return drive_name(drive) + (is_diskette(files, drive) ? "\\" : "\\BACKUP\\");
}

template <DiskRecord Record>
std::optional<Record> leading_record(FileSystem& files, const std::string& path) {
  Record record;
  const NamedFile source = NamedFile::open(files, path);
  if (require(source.file->read_at(0, writable_bytes_of(record)), "reading", path) < sizeof record)
    return std::nullopt;
  return record;
}
template std::optional<BackupIdRecord> leading_record(FileSystem&, const std::string&);
template std::optional<BackupPieceHeader> leading_record(FileSystem&, const std::string&);

std::optional<std::string> numbered_name(std::string_view name, int number) {
  const std::string stem = slice(name, 0, name.find('.')) + ".@";
  if (number < first_lettered) return stem + two_digits(number);
  const int lettered = number + lettered_shift;
  if (lettered >= radix * radix) return std::nullopt;
  return stem + digits[lettered / radix] + digits[lettered % radix];
}

int number_of_name(std::string_view name) {
  const std::size_t mark = name.find(".@");
  if (mark == std::string_view::npos || name.size() != mark + 4) return 0;
  if (all_digits(name.substr(mark + 2))) return leading_number(name.substr(mark + 2));
  const char high = name[mark + 2];
  const std::size_t low = digits.find(name[mark + 3]);
  if (!is_capital(high) || low == std::string_view::npos) return 0;
  return static_cast<int>(digits.find(high) * radix + low) - lettered_shift;
}

}  // namespace qta::archive
