#pragma once

#include <set>
#include <string>

#include "archive/diskette_format.h"
#include "archive/operator.h"

namespace qta::archive {

// Formats the disks of one drive, and reports progress and failure on standard output.
class Formatter {
 public:
  Formatter(Diskette& diskette, const DisketteFormat& format, Operator& person, Clock& clock);

  // A high-density format that fails, other than on write protection, makes all later ones low-density.
  [[nodiscard]] bool format();
  // As format(), but tries the lower density at once.
  [[nodiscard]] bool format_at_any_density();

 private:
  struct Failure {
    std::string message;
    DosError cause = DosError::general_failure;
  };
  using Clusters = std::set<int>;

  Clusters lay_out_disk();
  void format_system_tracks();
  Clusters format_tracks();
  bool verify_track(int track);
  void write_system_area(const Clusters& bad);
  bool write_verified(int first_sector, std::string_view bytes);
  bool accepted_despite(const Clusters& bad);
  std::string bad_bytes(const Clusters& bad) const;

  Diskette& diskette_;
  DisketteFormat format_;
  Operator& person_;
  Clock& clock_;
};

}  // namespace qta::archive
