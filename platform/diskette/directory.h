#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/diskette/volume.h"
#include "platform/drive.h"

namespace qta::diskette {

// One slot of a directory, as it lies on the disk.
struct Slot {
  char stored_name[11] = {};        //  0  8 + 3, blank-padded
  Attributes attributes = 0;        // 11
  std::uint8_t case_marks = 0;      // 12  left by systems that show names in small letters
  char reserved[9] = {};            // 13
  std::uint16_t time = 0;           // 22  hour 5 bits, minute 6, second/2 5
  std::uint16_t date = 0;           // 24  year-1980 7 bits, month 4, day 5
  std::uint16_t first_cluster = 0;  // 26
  std::uint32_t size = 0;           // 28

  std::string name() const;
  void set_name(std::string_view name);
  DateTime modified() const;
  void set_modified(const DateTime& moment);
  bool has(Attributes bits) const { return (attributes & bits) != 0; }
  DirectoryEntry entry() const;
};
static_assert(sizeof(Slot) == 32);

// A slot and its byte offset in the image, by which an open file is known.
struct PlacedSlot {
  std::uint64_t place = 0;
  Slot slot;
};

PlacedSlot load_slot(Volume& volume, std::uint64_t place);
void store_slot(Volume& volume, const PlacedSlot& placed);

class Directory {
 public:
  // A name on the way that is missing, or is a file, gives path_not_found.
  Directory(Volume& volume, const DrivePath& path);

  // Files and subdirectories in slot order, without ".", "..", the label and long-name slots.
  std::vector<PlacedSlot> entries() const;
  std::optional<PlacedSlot> find(std::string_view name) const;

  // Takes the first free slot. A subdirectory grows; a full root gives directory_full.
  PlacedSlot add(const Slot& slot);
  void add_subdirectory(Slot slot);
  // Frees the slot, and the long name that another system may have put in front of it.
  void erase(const PlacedSlot& placed);

 private:
  std::vector<PlacedSlot> slots() const;
  std::uint64_t free_place();

  Volume& volume_;
  int first_cluster_ = 0;  // 0 for the root
};

}  // namespace qta::diskette
