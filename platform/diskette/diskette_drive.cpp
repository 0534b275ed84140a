/*
 * Offers one disk image both as a DOS drive with files and directories and as a bare diskette for
 * formatting. A file operation mounts the volume, looks its path up and changes slots and
 * clusters, inside guarded because the steps below report trouble by throwing Fault. The drive
 * holds the volume only weakly: running operations and open files keep it alive, and share it.
 * Formatting works on an Image of its own, and eject ends whatever either side had in hand.
 */
#include "platform/diskette/diskette_drive.h"

#include "platform/diskette/diskette.h"
#include "platform/diskette/diskette_file.h"

namespace qta::diskette {
namespace {

constexpr char formatted_filler = '\xF6';
// The directory and label bits are left out, so a caller cannot turn a file into a directory.
constexpr Attributes settable =
    attribute::read_only | attribute::hidden | attribute::system | attribute::archive;

DrivePath parent_of(const DrivePath& path) {
  // The root has no parent and no slot, so an operation that needs either is denied.
  if (path.empty()) throw Fault{DosError::access_denied};
  return {path.begin(), path.end() - 1};
}

// A name looked up in its directory. It keeps the volume mounted for one operation.
struct Lookup {
  Lookup(std::shared_ptr<Volume> mounted, const DrivePath& path)
      : volume(std::move(mounted)), directory(*volume, parent_of(path)), found(directory.find(path.back())) {}

  PlacedSlot existing() const {
    if (!found) throw Fault{DosError::file_not_found};
    // This is the copy read at lookup. It does not follow later changes on the disk, so its place
    // and first cluster can still be used after the slot has been erased.
    return *found;
  }

  void require_closed() const {
    if (DisketteFile::is_open(*volume, existing().place)) throw Fault{DosError::sharing_violation};
  }

  // The clusters of a file that may be removed or overwritten.
  Chain expendable_chain() const {
    // A missing file is reported first, then a protected one or a directory, then one that is
    // open.
    if (existing().slot.has(attribute::read_only | attribute::directory))
      throw Fault{DosError::access_denied};
    require_closed();
    return volume->chain(found->slot.first_cluster);
  }

  std::shared_ptr<Volume> volume;
  Directory directory;
  std::optional<PlacedSlot> found;
};

class DisketteDrive : public Drive, private Diskette {
 public:
  DisketteDrive(DriveKind kind, std::string image_path, Clock& clock)
      : kind_(kind), image_path_(std::move(image_path)), clock_(clock) {}

  DriveKind kind() const override { return kind_; }
  Diskette* diskette() override { return this; }

  DosResult<FileHandle> open(const DrivePath& path, OpenMode mode) override {
    return guarded([&]() -> DosResult<FileHandle> {
      const Lookup file(mount(), path);
      const auto [place, slot] = file.existing();
      const bool writing = mode.access == Access::read_write;
      if (slot.has(attribute::directory) || (writing && slot.has(attribute::read_only)))
        return DosError::access_denied;
      // Asked here so that a write-protected disk fails at the opening, not at the first write.
      if (writing) file.volume->image().require_writable();
      return FileHandle(std::make_unique<DisketteFile>(file.volume, place, mode, clock_));
    });
  }

  DosResult<FileHandle> create(const DrivePath& path, OpenMode mode, Creation creation) override {
    return guarded([&]() -> DosResult<FileHandle> {
      Lookup file(mount(), path);
      if (file.found && creation == Creation::must_be_new) return DosError::file_exists;
      if (file.found)
        overwrite(file, new_slot(path));
      else
        file.found = file.directory.add(new_slot(path));
      return FileHandle(std::make_unique<DisketteFile>(file.volume, file.found->place, mode, clock_));
    });
  }

  DosError remove(const DrivePath& path) override {
    return guarded([&] {
      Lookup file(mount(), path);
      Chain chain = file.expendable_chain();
      file.directory.erase(file.existing());
      // The chain was read beforehand and is given up only after the name is gone, so no slot is
      // left naming clusters that are free for others.
      file.volume->shorten(chain, 0);
      return DosError::none;
    });
  }

  DosError rename(const DrivePath& from, const DrivePath& to, Creation creation) override {
    return guarded([&] {
      Lookup source(mount(), from);
      // Both lookups share one volume, so the two places lie in the same image.
      Lookup target(source.volume, to);
      source.require_closed();
      Slot slot = source.existing().slot;
      if (target.found && creation == Creation::must_be_new) return DosError::access_denied;
      // Without this, overwriting the target would give up the clusters of the very file being
      // renamed.
      if (from == to) return DosError::none;
      // A directory can change its name but not its parent, because its ".." slot holds the
      // parent's first cluster. It cannot replace anything either.
      if (slot.has(attribute::directory) && (target.found || parent_of(from) != parent_of(to)))
        return DosError::access_denied;
      slot.set_name(to.back());
      if (target.found) {
        overwrite(target, slot);
        // Only the slot goes. The clusters now belong to the target's slot, which took over first
        // cluster, size and time.
        source.directory.erase(source.existing());
      } else {
        move_slot(source, target, slot, parent_of(from) == parent_of(to));
      }
      source.volume->image().sync();
      return DosError::none;
    });
  }

  DosError make_directory(const DrivePath& path) override {
    return guarded([&] {
      Lookup name(mount(), path);
      if (name.found) return DosError::access_denied;
      name.directory.add_subdirectory(new_slot(path));
      return DosError::none;
    });
  }

  DosError remove_directory(const DrivePath& path) override {
    return guarded([&] {
      Lookup name(mount(), path);
      // Opening the path as a directory gives path_not_found for a file or a missing name. The "."
      // and ".." slots are not among the entries, so a directory with nothing else is empty.
      if (!Directory(*name.volume, path).entries().empty()) return DosError::access_denied;
      Chain chain = name.volume->chain(name.existing().slot.first_cluster);
      name.directory.erase(name.existing());
      name.volume->shorten(chain, 0);
      return DosError::none;
    });
  }

  DosResult<DirectoryEntry> describe(const DrivePath& path) override {
    return guarded([&]() -> DosResult<DirectoryEntry> {
      const auto volume = mount();
      // The root has no slot to read, so its entry is made up, but only after the disk has been
      // mounted.
      if (path.empty()) return DirectoryEntry{.attributes = attribute::directory};
      return Lookup(volume, path).existing().slot.entry();
    });
  }

  DosResult<std::vector<DirectoryEntry>> list(const DrivePath& directory) override {
    return guarded([&]() -> DosResult<std::vector<DirectoryEntry>> {
      const auto volume = mount();
      std::vector<DirectoryEntry> entries;
      for (const PlacedSlot& placed : Directory(*volume, directory).entries())
        entries.push_back(placed.slot.entry());
      return entries;
    });
  }

  DosError set_attributes(const DrivePath& path, Attributes attributes) override {
    return guarded([&] {
      const Lookup name(mount(), path);
      PlacedSlot placed = name.existing();
      // The other bits stay as they are: a directory, 10h, that is given 21h ends up as 31h.
      placed.slot.attributes = (placed.slot.attributes & ~settable) | (attributes & settable);
      store_slot(*name.volume, placed);
      return DosError::none;
    });
  }

  DosResult<DiskSpace> space() override {
    return guarded([&]() -> DosResult<DiskSpace> {
      const auto volume = mount();
      return DiskSpace{volume->free_clusters(), static_cast<int>(volume->cluster_bytes())};
    });
  }

 private:
  std::shared_ptr<Volume> mount() {
    // An open file keeps the volume alive, and the next operation must get that same one, or
    // is_open could not find the file in it.
    auto volume = mounted_.lock();
    if (volume && volume->image().still_in_drive()) return volume;
    // The disk was changed or nothing is mounted. Ejecting the old image cuts off files still open
    // on it, and a format under way ends as well.
    eject();
    // The local pointer has to hold the new volume, since the weak one alone would let it go at
    // once.
    mounted_ = volume = std::make_shared<Volume>(image_path_);
    return volume;
  }

  void eject() {
    if (const auto volume = mounted_.lock()) volume->image().eject();
    formatting_.reset();
  }

  Slot new_slot(const DrivePath& path) {
    Slot slot{.attributes = attribute::archive};
    slot.set_name(path.back());
    slot.set_modified(clock_.now());
    return slot;
  }

  static void overwrite(const Lookup& file, const Slot& slot) {
    // The checks in expendable_chain come before the first write, so a refusal leaves the old file
    // untouched.
    Chain old = file.expendable_chain();
    store_slot(*file.volume, {file.existing().place, slot});
    file.volume->shorten(old, 0);
  }

  // Within one directory the file keeps its place in the order, and so needs no free slot.
  static void move_slot(Lookup& source, Lookup& target, const Slot& slot, bool same_directory) {
    // In another directory the new slot comes first: if there is no room for it, the old name is
    // still there. Within one directory the erasing comes first, which also clears the old long
    // name, and the slot is then written back to its place.
    if (!same_directory) target.directory.add(slot);
    source.directory.erase(source.existing());
    if (same_directory) store_slot(*source.volume, {source.existing().place, slot});
  }

  DosError begin_format(const DisketteGeometry& geometry) override {
    return guarded([&] {
      // The file system's hold ends before the image is opened for formatting.
      eject();
      geometry_ = geometry;
      formatting_.emplace(image_path_).take_size(byte_count(geometry.sectors()));
      return DosError::none;
    });
  }

  DosError format_track(int track) override {
    // With 9 sectors to a track, track 3 starts at sector 27 and takes 4608 bytes.
    return write_sectors(track * geometry_.sectors_per_track,
                         std::string(byte_count(geometry_.sectors_per_track), formatted_filler));
  }

  DosError write_sectors(int first, std::string_view bytes) override {
    return on_held_disk([&](Image& image) { image.write(byte_count(first), bytes); });
  }

  DosError verify_sectors(int first, int count) override {
    // The bytes are dropped: this shows whether the sectors can be read, not what they hold.
    return on_held_disk([&](Image& image) { image.read(byte_count(first), byte_count(count)); });
  }

  DosError end_format() override {
    const DosError error = on_held_disk([](Image& image) { image.sync(); });
    // Done even when the sync failed, so the next operation mounts the disk anew. The sync's error
    // is still the one returned.
    eject();
    return error;
  }

  template <class Transfer>
  DosError on_held_disk(Transfer transfer) {
    // Outside begin_format and end_format there is no image to work on.
    if (!formatting_) return DosError::not_ready;
    return guarded([&] {
      transfer(*formatting_);
      return DosError::none;
    });
  }

  // Widened before the multiplication, so the product is not limited to an int.
  static std::size_t byte_count(int sectors) { return static_cast<std::size_t>(sectors) * sector_bytes; }

  DriveKind kind_;
  std::string image_path_;
  Clock& clock_;
  std::weak_ptr<Volume> mounted_;
  std::optional<Image> formatting_;
  DisketteGeometry geometry_;
};

}  // namespace
}  // namespace qta::diskette

// The drive keeps a reference to the clock, which therefore has to outlive it.
std::unique_ptr<qta::Drive> qta::make_diskette_drive(DriveKind kind, std::string image_path, Clock& clock) {
  return std::make_unique<diskette::DisketteDrive>(kind, std::move(image_path), clock);
}
