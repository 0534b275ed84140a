/*
 * Formats a diskette track by track, marks what cannot be read back as bad clusters and writes the
 * system sectors last. lay_out_disk() runs these steps, and a failure in them is thrown as a
 * Failure, which format() catches and tells the operator. format_ is state that lasts between
 * calls: after an unsuccessful attempt it may hold the lower density, which later calls then use.
 */
#include "archive/formatter.h"

#include "platform/diskette/fat12.h"
#include "support/text.h"

namespace qta::archive {
namespace {

constexpr int tries = 3;
constexpr int sectors_per_write = 9;

std::string system_area_message(DosError error) {
  if (error == DosError::write_protected) return "\nWrite-protect error formatting system area\n";
  if (error == DosError::not_ready) return "\nDrive not ready error formatting system area\n";
  return "\nFormat failure formatting system area\n";
}

// Lets the disk go however the format ends.
struct HeldDisk {
  Diskette& diskette;
  // The result is dropped, since this may run while a Failure unwinds. On the good path
  // write_system_area() has already checked it.
  ~HeldDisk() { static_cast<void>(diskette.end_format()); }
};

}  // namespace

Formatter::Formatter(Diskette& diskette, const DisketteFormat& format, Operator& person, Clock& clock)
    : diskette_(diskette), format_(format), person_(person), clock_(clock) {}

// False also when the operator turns down a disk with bad sectors, and that too lowers the
// density. Write protection returns early and leaves format_ alone, as it says nothing about the
// density.
bool Formatter::format() {
  try {
    if (accepted_despite(lay_out_disk())) return true;
  } catch (const Failure& failure) {
    person_.tell(failure.message);
    if (failure.cause == DosError::write_protected) return false;
  }
  format_ = format_.low_density().value_or(format_);
  return false;
}

bool Formatter::format_at_any_density() {
  const std::string_view size = format_.size;
  if (format()) return true;
  // An unchanged size means there was no lower density to go to, or the disk was write-protected:
  // a second try would be the same.
  if (format_.size == size) return false;
  person_.tell("\nRetrying Disk Format At Low Density.\n");
  return format();
}

// `held` comes first so that the disk is let go after a failure at any step. The system area comes
// last because its FATs list the bad clusters found before.
Formatter::Clusters Formatter::lay_out_disk() {
  const HeldDisk held{diskette_};
  format_system_tracks();
  Clusters bad = format_tracks();
  write_system_area(bad);
  return bad;
}

// In every format the system sectors lie on cylinder 0, which therefore must be flawless.
void Formatter::format_system_tracks() {
  // Throws a Failure for format() to catch, so that a bad disk does not end the run.
  const auto require = [](DosError error) {
    if (failed(error)) throw Failure{system_area_message(error), error};
  };
  require(diskette_.begin_format(format_.geometry));
  for (int track = 0; track < format_.geometry.heads; ++track) {
    require(diskette_.format_track(track));
    if (!verify_track(track)) throw Failure{"\nUnable to format system area of disk\n"};
  }
}

Formatter::Clusters Formatter::format_tracks() {
  const DisketteGeometry& geometry = format_.geometry;
  // Two cylinders' worth of clusters and one more: for 360, 2 * 9 * 2 / 2 + 1 = 19. Four bad
  // tracks in a row behind cylinder 0 make 18 clusters and pass; a fifth makes 23 and ends the
  // format.
  const int most_bad = geometry.heads * geometry.sectors_per_track * 2 / format_.sectors_per_cluster + 1;
  Clusters bad;
  for (int track = 0; track < geometry.tracks(); ++track) {
    person_.allow_interruption();
    // Rounded to the nearest: track 2 of 80 is (200 + 40) / 80 = 3.
    const int percent = (track * 100 + geometry.tracks() / 2) / geometry.tracks();
    person_.tell("\r" + right_aligned(std::to_string(percent), 3) + "% formatted...");
    // Cylinder 0 is already formatted and only counts towards the progress.
    if (track < geometry.heads) continue;
    if (const DosError error = diskette_.format_track(track); failed(error))
      throw Failure{"\nFormat failure\n", error};
    if (verify_track(track)) continue;
    // One unreadable sector costs the whole track. Neighbouring sectors can share a cluster, which
    // the set holds once.
    for (int sector = 0; sector < geometry.sectors_per_track; ++sector)
      bad.insert(format_.cluster_of(track * geometry.sectors_per_track + sector));
    if (static_cast<int>(bad.size()) > most_bad)
      throw Failure{"\nFormat failure, aborted after " + bad_bytes(bad) +
                    " bytes of bad sectors.\nThe disk is probably the wrong type disk.\n"};
  }
  // The blanks wipe out the three dots of the progress line.
  person_.tell("\r100% formatted   \n");
  return bad;
}

bool Formatter::verify_track(int track) {
  const int sectors = format_.geometry.sectors_per_track;
  for (int attempt = 0; attempt < tries; ++attempt)
    if (!failed(diskette_.verify_sectors(track * sectors, sectors))) return true;
  return false;
}

void Formatter::write_system_area(const Clusters& bad) {
  std::string fat = empty_fat(format_);
  for (int cluster : bad) fat12::set_entry(fat, cluster, fat12::bad_cluster);
  const std::string area = system_area(format_, fat, clock_.now());
  bool written = true;
  for (int first = 0; written && first < format_.system_sectors(); first += sectors_per_write)
    written = write_verified(first, slice(area, first * sector_bytes, sectors_per_write * sector_bytes));
  // Ending the format can fail as well, and only then is the disk known to be complete.
  if (!written || failed(diskette_.end_format())) throw Failure{"\nFormat failure writing system data\n"};
}

bool Formatter::write_verified(int first_sector, std::string_view bytes) {
  // Taken from the bytes, because the last piece may be shorter than sectors_per_write.
  const int count = static_cast<int>(bytes.size()) / sector_bytes;
  for (int attempt = 0; attempt < tries; ++attempt)
    if (!failed(diskette_.write_sectors(first_sector, bytes)) &&
        !failed(diskette_.verify_sectors(first_sector, count)))
      return true;
  return false;
}

bool Formatter::accepted_despite(const Clusters& bad) {
  if (bad.empty()) return true;
  person_.tell("\nThere were " + bad_bytes(bad) + " bytes of bad sectors.\n");
  return person_.ask_line("\rDo you want to use this disk anyway (Y/N)?  \b", "YN") == 'Y';
}

std::string Formatter::bad_bytes(const Clusters& bad) const {
  // Five bad clusters on a 360 disk are 5 * 2 * 512 = 5120 bytes.
  return std::to_string(static_cast<int>(bad.size()) * format_.sectors_per_cluster * sector_bytes);
}

}  // namespace qta::archive
