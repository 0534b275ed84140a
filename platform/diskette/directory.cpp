/*
 * Reads and changes FAT directories directly in the disk image. A Directory holds just its first
 * cluster and rereads its slots for each call, so nothing cached can go stale. A slot is known by
 * its byte offset, and changes are made in place: no slot is ever moved, so an offset held
 * elsewhere goes on naming the same slot. Clusters are a separate matter: erase leaves a file's
 * chain to the caller.
 */
#include "platform/diskette/directory.h"

#include <algorithm>
#include <cstring>

namespace qta::diskette {
namespace {

constexpr char never_used = '\0';  // and neither is any slot after it
constexpr char erased = '\xE5';
// A name that really begins with E5h is stored with 05h, since E5h there would mark the slot as
// erased.
constexpr char stands_for_e5 = '\x05';
constexpr Attributes long_name = 0x0F;
constexpr std::size_t stem_width = 8;
constexpr std::size_t extension_width = 3;
constexpr int first_year = 1980;
constexpr int last_year = 2107;

std::string without_padding(std::string_view text) {
  // For all blanks find_last_not_of gives npos, and adding 1 wraps it to 0, so the result is
  // empty.
  return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

void append_slots(std::vector<PlacedSlot>& slots, const Image& image, std::uint64_t start,
                  std::size_t length) {
  const std::string bytes = image.read(start, length);
  for (std::size_t at = 0; at < length; at += sizeof(Slot)) {
    slots.push_back({.place = start + at});
    std::memcpy(&slots.back().slot, bytes.data() + at, sizeof(Slot));
  }
}

// Makes "." or ".." from the directory's own slot, keeping its attributes and time.
Slot dot_slot(Slot slot, std::size_t dots, int cluster) {
  std::memset(slot.stored_name, ' ', sizeof slot.stored_name);
  std::memset(slot.stored_name, '.', dots);
  slot.first_cluster = static_cast<std::uint16_t>(cluster);
  return slot;
}

}  // namespace

std::string Slot::name() const {
  std::string stem = without_padding({stored_name, stem_width});
  if (stem.starts_with(stands_for_e5)) stem[0] = erased;
  const std::string extension = without_padding({stored_name + stem_width, extension_width});
  return extension.empty() ? stem : stem + "." + extension;
}

void Slot::set_name(std::string_view name) {
  const std::size_t dot = name.find('.');
  std::memset(stored_name, ' ', sizeof stored_name);
  // Parts that are too long are cut: at most 8 characters before the first dot and 3 after it.
  name.substr(0, dot).copy(stored_name, stem_width);
  if (dot != std::string_view::npos) name.substr(dot + 1).copy(stored_name + stem_width, extension_width);
  if (stored_name[0] == erased) stored_name[0] = stands_for_e5;
  // The marks belonged to the old name.
  case_marks = 0;
}

DateTime Slot::modified() const {
  // 58BCh is 44, 5 and 28 in its three fields: 28 May 2024.
  return {.year = first_year + (date >> 9),
          .month = date >> 5 & 0x0F,
          .day = date & 0x1F,
          .hour = time >> 11,
          .minute = time >> 5 & 0x3F,
          .second = (time & 0x1F) * 2};
}

void Slot::set_modified(const DateTime& moment) {
  // Seven bits hold the year, so one outside 1980 to 2107 is moved to the nearer end. Seconds lose
  // their lowest bit: 37 comes back as 36.
  const int years = std::clamp(moment.year, first_year, last_year) - first_year;
  date = static_cast<std::uint16_t>(years << 9 | moment.month << 5 | moment.day);
  time = static_cast<std::uint16_t>(moment.hour << 11 | moment.minute << 5 | moment.second / 2);
}

DirectoryEntry Slot::entry() const { return {name(), attributes, size, modified()}; }

PlacedSlot load_slot(Volume& volume, std::uint64_t place) {
  std::vector<PlacedSlot> one;
  append_slots(one, volume.image(), place, sizeof(Slot));
  return one.front();
}

void store_slot(Volume& volume, const PlacedSlot& placed) {
  volume.image().write(placed.place, {reinterpret_cast<const char*>(&placed.slot), sizeof(Slot)});
}

Directory::Directory(Volume& volume, const DrivePath& path) : volume_(volume) {
  // The root, 0, counts as passed from the start, so a subdirectory entry that leads to cluster 0
  // is refused too.
  std::vector<int> passed = {0};
  for (const std::string& name : path) {
    const auto found = find(name);
    if (!found || !found->slot.has(attribute::directory)) throw Fault{DosError::path_not_found};
    first_cluster_ = found->slot.first_cluster;
    // A directory that lies inside itself would keep a walk over the disk going for ever.
    if (std::count(passed.begin(), passed.end(), first_cluster_) > 0) throw Fault{DosError::data_error};
    passed.push_back(first_cluster_);
  }
}

std::vector<PlacedSlot> Directory::slots() const {
  std::vector<PlacedSlot> all;
  // The root has an area of its own at a fixed place and size; a subdirectory is a chain of
  // clusters like a file.
  if (first_cluster_ == 0) append_slots(all, volume_.image(), volume_.root_offset(), volume_.root_bytes());
  for (int cluster : volume_.chain(first_cluster_))
    append_slots(all, volume_.image(), volume_.offset_of(cluster), volume_.cluster_bytes());
  return all;
}

std::vector<PlacedSlot> Directory::entries() const {
  std::vector<PlacedSlot> used;
  for (const PlacedSlot& placed : slots()) {
    const char first = placed.slot.stored_name[0];
    if (first == never_used) break;
    // The label bit is also set in long-name slots, so this one test drops both.
    if (first != erased && first != '.' && !placed.slot.has(attribute::volume_label)) used.push_back(placed);
  }
  return used;
}

std::optional<PlacedSlot> Directory::find(std::string_view name) const {
  for (const PlacedSlot& placed : entries())
    if (placed.slot.name() == name) return placed;
  return std::nullopt;
}

std::uint64_t Directory::free_place() {
  for (const auto& [place, slot] : slots())
    if (slot.stored_name[0] == never_used || slot.stored_name[0] == erased) return place;
  // The root cannot grow. A subdirectory gets one more cluster, and its first slot is the free
  // place.
  if (first_cluster_ == 0) throw Fault{DosError::directory_full};
  Chain chain = volume_.chain(first_cluster_);
  volume_.extend(chain, chain.size() + 1);
  return volume_.offset_of(chain.back());
}

PlacedSlot Directory::add(const Slot& slot) {
  const PlacedSlot placed{free_place(), slot};
  store_slot(volume_, placed);
  return placed;
}

void Directory::add_subdirectory(Slot slot) {
  // The place is found before a cluster is taken, so a full root fails with nothing claimed.
  const std::uint64_t place = free_place();
  Chain chain;
  volume_.extend(chain, 1);
  slot.attributes = attribute::directory;
  slot.first_cluster = static_cast<std::uint16_t>(chain.front());
  const std::uint64_t inside = volume_.offset_of(chain.front());
  store_slot(volume_, {inside, dot_slot(slot, 1, chain.front())});
  // The parent's first cluster goes into "..", and it is 0 when the parent is the root.
  store_slot(volume_, {inside + sizeof(Slot), dot_slot(slot, 2, first_cluster_)});
  // The slot in the parent is written last, when the new directory already has its two entries.
  store_slot(volume_, {place, slot});
}

void Directory::erase(const PlacedSlot& placed) {
  std::vector<PlacedSlot> all = slots();
  auto at = std::find_if(all.rbegin(), all.rend(),
                         [&](const PlacedSlot& other) { return other.place == placed.place; });
  // Goes backwards from the slot itself, whatever its attributes, and on through the long-name
  // slots just before it. With long-name slots 4 and 5 before file 6, it marks 6, 5 and 4 and
  // stops at 3.
  for (bool own = true; at != all.rend() && (own || at->slot.attributes == long_name); ++at, own = false) {
    at->slot.stored_name[0] = erased;
    store_slot(volume_, *at);
  }
}

}  // namespace qta::diskette
