/*
 * Holds the layout of the supported diskettes and builds the sectors a new disk starts with. The
 * lookups by size and by drive kind return copies of rows of one table, and the sector arithmetic
 * works from the numbers in such a row. For a new disk the caller takes empty_fat(), marks bad
 * clusters in it and passes it to system_area(), which puts the boot sector in front and the root
 * directory behind.
 */
#include "archive/diskette_format.h"

#include "platform/diskette/fat12.h"
#include "support/fields.h"

namespace qta::archive {
namespace {

constexpr int fat_copies = 2;

// clang-format off
constexpr DisketteFormat formats[] = {
    // size  heads, cylinders, sectors  media  root  per cluster  per FAT
    {"160",  {1, 40,  8},               0xFE,   64,  1,           1},
    {"180",  {1, 40,  9},               0xFC,   64,  1,           2},
    {"320",  {2, 40,  8},               0xFF,  112,  2,           1},
    {"360",  {2, 40,  9},               0xFD,  112,  2,           2},
    {"1.2",  {2, 80, 15},               0xF9,  224,  1,           7},
    {"720",  {2, 80,  9},               0xF9,  112,  2,           3},
    {"1.44", {2, 80, 18},               0xF0,  224,  1,           9},
};

// Runs at 7C3Eh when a PC is started from the disk. The message lies right behind it.
constexpr unsigned char boot_code[] = {
    0x31, 0xC0,        //        xor  ax, ax
    0x8E, 0xD8,        //        mov  ds, ax
    0xFC,              //        cld
    0xBE, 0x5A, 0x7C,  //        mov  si, message
    0xAC,              // next:  lodsb
    0x84, 0xC0,        //        test al, al
    0x74, 0x09,        //        jz   shown
    0xB4, 0x0E,        //        mov  ah, 0Eh
    0xBB, 0x07, 0x00,  //        mov  bx, 7
    0xCD, 0x10,        //        int  10h       show the character
    0xEB, 0xF2,        //        jmp  next
    0x30, 0xE4,        // shown: xor  ah, ah
    0xCD, 0x16,        //        int  16h       wait for a key
    0xCD, 0x19,        //        int  19h       start again
};
// clang-format on

constexpr std::string_view boot_message =
    "This Disk Is Not A DOS Boot Disk.\r\nInsert A DOS Boot Disk And Press Any Key.";

// The bytes as they lie on the disk, at the offsets on the right. The jump at 0 leads to `code` at
// 62 (3Eh), and the boot code loads the message address 7C5Ah, which is offset 90. If boot_code
// changes its length, `message` must change by as much the other way, and that address with it.
struct BootSector {
  Text<3> jump{"\xEB\x3C\x90"};        //   0
  Text<8> maker{"IBM  WNX"};           //   3
  UInt16 bytes_per_sector;             //  11
  std::uint8_t sectors_per_cluster{};  //  13
  UInt16 reserved_sectors;             //  14
  std::uint8_t fats = fat_copies;      //  16
  UInt16 root_entries;                 //  17
  UInt16 total_sectors;                //  19
  std::uint8_t media_descriptor{};     //  21
  UInt16 sectors_per_fat;              //  22
  UInt16 sectors_per_track;            //  24
  UInt16 heads;                        //  26
  Zeros<10> for_fixed_disks;           //  28
  std::uint8_t extended_mark = 0x29;   //  38
  UInt16 serial_low;                   //  39
  UInt16 serial_high;                  //  41
  Text<11> label{"NO NAME"};           //  43
  Text<8> file_system{"FAT12"};        //  54
  Zeros<sizeof boot_code> code;        //  62
  Zeros<420> message;                  //  90
  Text<2> signature{"\x55\xAA"};       // 510
};
static_assert(sizeof(BootSector) == sector_bytes);

std::uint16_t word(int number) { return static_cast<std::uint16_t>(number); }

BootSector boot_sector(const DisketteFormat& format, const DateTime& now) {
  BootSector boot;
  boot.bytes_per_sector = sector_bytes;
  boot.sectors_per_cluster = static_cast<std::uint8_t>(format.sectors_per_cluster);
  boot.reserved_sectors = 1;
  boot.root_entries = word(format.root_entries);
  boot.total_sectors = word(format.geometry.sectors());
  boot.media_descriptor = format.media_descriptor;
  boot.sectors_per_fat = word(format.sectors_per_fat);
  boot.sectors_per_track = word(format.geometry.sectors_per_track);
  boot.heads = word(format.geometry.heads);
  // The serial number comes from the clock. At 14:30 in 1990 the low word is 1990 + 0E1Eh = 15E4h.
  // On May 17 at 42.50 seconds the high word is 0511h + 2A32h = 2F43h.
  boot.serial_low = word(now.year + (now.hour << 8 | now.minute));
  boot.serial_high = word((now.month << 8 | now.day) + (now.second << 8 | now.hundredths));
  std::memcpy(boot.code.bytes, boot_code, sizeof boot_code);
  // The text is shorter than its field; the boot code stops at the zero byte behind it.
  boot_message.copy(boot.message.bytes, sizeof boot.message);
  return boot;
}

}  // namespace

std::optional<DisketteFormat> DisketteFormat::named(std::string_view size) {
  // Three characters tell the rows apart, so "1.44" is found as "1.4" and "360K" as "360". Fewer
  // than three match nothing.
  for (const DisketteFormat& format : formats)
    if (format.size.substr(0, 3) == size.substr(0, 3)) return format;
  return std::nullopt;
}

std::optional<DisketteFormat> DisketteFormat::full_capacity(DriveKind drive) {
  // Indexed by the number of the DriveKind, so the order here must follow that of the enumeration.
  constexpr std::string_view by_drive_kind[] = {"", "360", "1.2", "720", "1.44"};
  return named(by_drive_kind[static_cast<int>(drive)]);
}

bool DisketteFormat::suits(DriveKind drive) const {
  if (size == "1.2") return drive == DriveKind::diskette_1200;
  if (size == "1.44") return drive == DriveKind::diskette_1440;
  if (size == "720") return drive == DriveKind::diskette_720 || drive == DriveKind::diskette_1440;
  // The sizes left are 160, 180, 320 and 360.
  return drive == DriveKind::diskette_360 || drive == DriveKind::diskette_1200;
}

std::optional<DisketteFormat> DisketteFormat::low_density() const {
  if (size == "1.44") return named("720");
  if (size == "1.2") return named("360");
  return std::nullopt;
}

int DisketteFormat::system_sectors() const {
  // For 360: 1 boot sector, 2 * 2 FAT sectors and 112 * 32 / 512 = 7 for the root directory, 12 in
  // all.
  return 1 + fat_copies * sectors_per_fat + root_entries * fat12::directory_slot_bytes / sector_bytes;
}

int DisketteFormat::cluster_of(int sector) const {
  // Sectors count from 0 over the whole disk, and must lie behind the system sectors. On a 360
  // disk sector 12 is in cluster 2 and sector 18 in 2 + 6 / 2 = 5.
  return fat12::first_cluster + (sector - system_sectors()) / sectors_per_cluster;
}

std::string empty_fat(const DisketteFormat& format) {
  std::string fat(static_cast<std::size_t>(format.sectors_per_fat) * sector_bytes, '\0');
  // The first two entries belong to no cluster. Entry 0 repeats the media descriptor: FFDh for
  // 360.
  fat12::set_entry(fat, 0, 0xF00 | format.media_descriptor);
  fat12::set_entry(fat, 1, fat12::end_of_chain);
  return fat;
}

std::string system_area(const DisketteFormat& format, const std::string& fat, const DateTime& now) {
  std::string area = std::string(bytes_of(boot_sector(format, now))) + fat + fat;
  // The zeros added here are the root directory: a slot that starts with zero is unused. `fat`
  // must have its full length, or the second FAT and the directory would start at the wrong
  // sector.
  area.resize(static_cast<std::size_t>(format.system_sectors()) * sector_bytes, '\0');
  return area;
}

}  // namespace qta::archive
