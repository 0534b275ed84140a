#pragma once

#include <array>
#include <cstdint>
#include <string>

// The arguments and answers of the driver's own services. Programs compare and show these numbers, so
// they are fixed. Where a service answers "a DOS error", it is a number of platform/dos_error.h.

namespace qta {

// What every service answers for success.
inline constexpr int service_ok = 0;

namespace value_result {
inline constexpr int too_long = -1;      // dsv_setnext over 410 characters, dsv_putvalue over 128
inline constexpr int empty = -1;         // dsv_getvalue: no program has put a value yet
inline constexpr int other_length = -2;  // dsv_getvalue: nothing was copied
}  // namespace value_result

namespace file_result {
inline constexpr int name_too_long = 87;  // over 64 characters; 66 for dsv_makepath
inline constexpr int short_write = 126;   // dsv_copyfile ran out of room
inline constexpr int bad_length = -1;     // dsv_getdir, dsv_setdir
}  // namespace file_result

struct FreeSpace {
  static constexpr int invalid_drive = -1;

  int status = invalid_drive;
  int free_clusters = -1;
  int bytes_per_cluster = -1;
};

struct FileSize {
  static constexpr int not_found = -1;
  static constexpr int bad_unit = -2;  // not a power of two, or so small that the count exceeds 65535
  static constexpr int is_directory = -3;

  int status = not_found;
  int count = 0;  // of units, rounded up
};

namespace drive_type {
inline constexpr int diskette_360 = 1;
inline constexpr int diskette_1200 = 2;
inline constexpr int diskette_720 = 3;
inline constexpr int diskette_1440 = 4;
inline constexpr int not_a_letter = -1;
inline constexpr int fixed = -2;    // a hard disk or a network drive
inline constexpr int invalid = -3;  // the station has no such drive
}  // namespace drive_type

struct FilePickRequest {
  std::string pattern;
  std::string title;
  int row = 0;  // of the screen, from 0
  int column = 0;
  int height = 0;  // with the border
  int width = 0;
  int description_offset = 1;  // in each file, from 1
  int description_length = 0;  // 0 for no description
};

namespace file_pick {
inline constexpr int chosen = 0;
inline constexpr int escape = 201;
inline constexpr int bad_arguments = -1;
inline constexpr int no_files = -2;
inline constexpr int no_room = -3;  // the window is too narrow for one entry
inline constexpr int name_too_long = -4;
}  // namespace file_pick

namespace list_check {
inline constexpr int all_present = 0;
inline constexpr int no_list_file = 1;
inline constexpr int unknown_group = 4;
inline constexpr int empty_group = 5;
inline constexpr int drive_in_group = 6;
inline constexpr int some_missing = 9;
inline constexpr int none_present = 10;
}  // namespace list_check

// FORMAT.COM, QVBACK.EXE, QVREST.EXE, REBUILD.EXE, QVMOVE.EXE and KVX.EXE.
enum class Utility { format = 1, backup, restore, rebuild, move, data_query };

namespace utility_result {
inline constexpr int not_found = -1;
inline constexpr int tail_too_long = -2;  // over 126 characters
}  // namespace utility_result

namespace printer_result {
inline constexpr int not_ready = -1;  // the user gave up at the printer-error window
inline constexpr int unknown_device = 1;
inline constexpr int bad_port_number = 2;
inline constexpr int bad_data_bits = 3;
inline constexpr int bad_stop_bits = 4;
inline constexpr int bad_parity = 5;
inline constexpr int bad_baud_rate = 6;
inline constexpr int no_serial_port = 7;
}  // namespace printer_result

// Anything but `printed` means that the rest of the report will not be seen.
enum class PrintStatus {
  printed,
  // The printer failed and the user gave up, or the job did not get through. A program reports this.
  not_ready,
  // The user gave up before, and the bytes were dropped so that the program can wind down in peace.
  dropped,
  // The user pressed Esc in the page viewer, now or before.
  interrupted,
};

// COM1 to COM4, then LPT1 to LPT4; 0 for a port that is not there.
using PortAddresses = std::array<std::uint16_t, 8>;

enum class ColourReset { monochrome = 0, colour = 1, as_kept = 2 };

namespace colour_result {
inline constexpr int empty_name = -1;
inline constexpr int bad_group = -1;  // dsv_colorpick; dsv_colordone when no group is selected
inline constexpr int not_found = -2;
inline constexpr int no_backup = -3;
inline constexpr int unusable = -4;  // missing or invalid: the built-in monochrome table is in use
inline constexpr int bad_mode = -5;
}  // namespace colour_result

}  // namespace qta
