#pragma once

#include <string_view>

#include "platform/dos_error.h"

namespace qta {

inline constexpr int sector_bytes = 512;

struct DisketteGeometry {
  int heads = 0;
  int cylinders = 0;
  int sectors_per_track = 0;

  constexpr int tracks() const { return heads * cylinders; }
  constexpr int sectors() const { return tracks() * sectors_per_track; }
};

// A diskette drive below the file system, for the formatter. Tracks and sectors count from 0, over the
// heads of one cylinder and then the next. Errors come straight back: no critical-error handler sees them.
class Diskette {
 public:
  virtual ~Diskette() = default;

  // Takes hold of the disk in the drive. Files that were open on it fail from now on. A disk that
  // cannot have this geometry gives sector_not_found.
  virtual DosError begin_format(const DisketteGeometry& geometry) = 0;
  virtual DosError format_track(int track) = 0;
  virtual DosError write_sectors(int first, std::string_view bytes) = 0;
  virtual DosError verify_sectors(int first, int count) = 0;
  // Syncs the disk and lets it go, so that the file system reads it afresh. Due after any begin_format.
  virtual DosError end_format() = 0;
};

}  // namespace qta
