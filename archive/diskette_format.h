#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/diskette/diskette.h"
#include "platform/drive.h"

namespace qta::archive {

// One of the seven diskette formats.
struct DisketteFormat {
  std::string_view size;  // as the command line names it
  DisketteGeometry geometry;
  std::uint8_t media_descriptor = 0;
  int root_entries = 0;
  int sectors_per_cluster = 0;
  int sectors_per_fat = 0;

  // Only the first three characters count.
  static std::optional<DisketteFormat> named(std::string_view size);
  // Nothing for a fixed drive.
  static std::optional<DisketteFormat> full_capacity(DriveKind drive);

  bool suits(DriveKind drive) const;
  // 720 for 1.44 and 360 for 1.2; nothing for the others.
  std::optional<DisketteFormat> low_density() const;

  // The boot sector, both FATs and the root directory.
  int system_sectors() const;
  int cluster_of(int sector) const;
};

// The system sectors of a new disk. `fat` comes from empty_fat(), with any bad clusters marked in it.
std::string empty_fat(const DisketteFormat& format);
std::string system_area(const DisketteFormat& format, const std::string& fat, const DateTime& now);

}  // namespace qta::archive
