/*
 * Reads the disk layout from the boot sector and turns positions in a cluster chain into offsets
 * in the image. The allocation table is kept in memory as table_; extend() and shorten() edit a
 * copy of it, and replace_table() writes that to each table on the disk before adopting it. Files
 * reach their bytes by getting a chain from chain(), extending it where needed, and passing it to
 * read() or write().
 */
#include "platform/diskette/volume.h"

#include <algorithm>
#include <bit>

#include "platform/diskette/diskette.h"
#include "platform/diskette/fat12.h"

namespace qta::diskette {
namespace {

// What the boot sector says of the layout, in sectors.
struct Parameters {
  std::uint64_t bytes_per_sector = 0;
  std::uint64_t per_cluster = 0;
  std::uint64_t reserved = 0;
  std::uint64_t tables = 0;
  std::uint64_t root_slots = 0;
  std::uint64_t total = 0;
  std::uint64_t per_table = 0;

  std::uint64_t root_start() const { return reserved + tables * per_table; }
  std::uint64_t data_start() const {
    return root_start() + (root_slots * fat12::directory_slot_bytes + sector_bytes - 1) / sector_bytes;
  }
  // On a disk of 2880 sectors of 512 bytes with 1 reserved, two tables of 9, 224 root slots and
  // one sector per cluster, the root starts at 19, the data at 33, and 2847 clusters remain.
  std::uint64_t clusters() const { return (total - data_start()) / per_cluster; }

  bool sound() const {
    // The order matters: per_cluster is known not to be zero, and total to lie past data_start(),
    // before clusters() divides and subtracts. The last test makes sure that the table has 12 bits
    // for each cluster and the two unused leading entries, so that lookups stay inside it.
    return bytes_per_sector == sector_bytes && std::has_single_bit(per_cluster) && reserved > 0 &&
           (tables == 1 || tables == 2) && root_slots > 0 && total > data_start() &&
           clusters() <= fat12::most_clusters &&
           (clusters() + fat12::first_cluster) * 3 <= per_table * sector_bytes * 2;
  }
};

Parameters read_parameters(const Image& image) {
  // All zeros fail sound(), so an image too short for a boot sector is reported like an
  // unformatted one.
  if (image.size() < sector_bytes) return {};
  const std::string sector = image.read(0, sector_bytes);
  const auto byte = [&](std::size_t at) -> std::uint64_t { return static_cast<unsigned char>(sector[at]); };
  const auto word = [&](std::size_t at) { return byte(at) | byte(at + 1) << 8; };
  return {.bytes_per_sector = word(11),
          .per_cluster = byte(13),
          .reserved = word(14),
          .tables = byte(16),
          .root_slots = word(17),
          .total = word(19),
          .per_table = word(22)};
}

}  // namespace

Volume::Volume(std::string image_path) : image_(std::move(image_path)) {
  const Parameters parameters = read_parameters(image_);
  if (!parameters.sound()) throw Fault{DosError::general_failure};
  table_offset_ = parameters.reserved * sector_bytes;
  table_copies_ = parameters.tables;
  root_offset_ = parameters.root_start() * sector_bytes;
  root_bytes_ = parameters.root_slots * fat12::directory_slot_bytes;
  data_offset_ = parameters.data_start() * sector_bytes;
  cluster_bytes_ = parameters.per_cluster * sector_bytes;
  // One past the last cluster, as numbering starts at 2: 2847 clusters are 2 to 2848.
  cluster_end_ = fat12::first_cluster + static_cast<int>(parameters.clusters());
  table_ = image_.read(table_offset_, parameters.per_table * sector_bytes);
}

std::uint64_t Volume::offset_of(int cluster) const {
  return data_offset_ + static_cast<std::uint64_t>(cluster - fat12::first_cluster) * cluster_bytes_;
}

std::uint64_t Volume::clusters_for(std::uint64_t bytes) const {
  return bytes / cluster_bytes_ + (bytes % cluster_bytes_ != 0 ? 1 : 0);
}

int Volume::free_clusters() const {
  int count = 0;
  for (int cluster = fat12::first_cluster; cluster < cluster_end_; ++cluster)
    if (fat12::entry(table_, cluster) == fat12::free_cluster) ++count;
  return count;
}

Chain Volume::chain(int first) const {
  Chain clusters;
  if (first == 0) return clusters;
  int cluster = first;
  do {
    // A chain without repeats is always shorter than cluster_end_, so reaching that length proves
    // a loop.
    const bool loops = static_cast<int>(clusters.size()) >= cluster_end_;
    if (cluster < fat12::first_cluster || cluster >= cluster_end_ || loops) throw Fault{DosError::data_error};
    clusters.push_back(cluster);
    // Free and bad entries do not end the chain but go round once more and fail the range test:
    // cluster_end_ is at most 4086, and bad_cluster is 4087.
    cluster = fat12::entry(table_, cluster);
  } while (cluster <= fat12::bad_cluster);
  return clusters;
}

void Volume::extend(Chain& chain, std::uint64_t clusters) {
  if (clusters <= chain.size()) return;
  // Counting first leaves the disk untouched when there is too little room, and lets the search
  // below run without an upper bound.
  if (clusters - chain.size() > static_cast<std::uint64_t>(free_clusters())) throw Fault{DosError::disk_full};
  const std::string zeros(cluster_bytes_, '\0');
  std::string table = table_;
  for (int cluster = fat12::first_cluster; chain.size() < clusters; ++cluster) {
    if (fat12::entry(table, cluster) != fat12::free_cluster) continue;
    // The cluster is zeroed while the table on the disk still calls it free, so a failed write
    // leaves no file with stale bytes in its chain.
    image_.write(offset_of(cluster), zeros);
    if (!chain.empty()) fat12::set_entry(table, chain.back(), cluster);
    fat12::set_entry(table, cluster, fat12::end_of_chain);
    chain.push_back(cluster);
  }
  replace_table(std::move(table));
}

void Volume::shorten(Chain& chain, std::size_t clusters) {
  if (clusters >= chain.size()) return;
  std::string table = table_;
  // Frees from the tail; what is then the last cluster must be marked as the end, or the chain
  // would run on into a free entry.
  for (; chain.size() > clusters; chain.pop_back())
    fat12::set_entry(table, chain.back(), fat12::free_cluster);
  if (!chain.empty()) fat12::set_entry(table, chain.back(), fat12::end_of_chain);
  replace_table(std::move(table));
}

void Volume::replace_table(std::string table) {
  for (std::uint64_t copy = 0; copy < table_copies_; ++copy)
    image_.write(table_offset_ + copy * table.size(), table);
  // Adopted only after the writes succeed; when one throws, memory keeps the old table.
  table_ = std::move(table);
}

std::string Volume::read(const Chain& chain, std::uint64_t offset, std::size_t length) const {
  std::string bytes;
  while (bytes.size() < length) {
    const std::uint64_t at = offset + bytes.size();
    const std::size_t within = at % cluster_bytes_;
    // Each round stops at a cluster border, since neighbours in the chain may lie apart on the
    // disk. With clusters of 1024 bytes, 100 bytes from offset 1000 are 24 from the first cluster
    // and 76 from the second.
    bytes += image_.read(offset_of(chain.at(at / cluster_bytes_)) + within,
                         std::min(cluster_bytes_ - within, length - bytes.size()));
  }
  return bytes;
}

void Volume::write(const Chain& chain, std::uint64_t offset, std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t within = offset % cluster_bytes_;
    const std::string_view part = bytes.substr(0, cluster_bytes_ - within);
    image_.write(offset_of(chain.at(offset / cluster_bytes_)) + within, part);
    offset += part.size();
    bytes.remove_prefix(part.size());
  }
}

}  // namespace qta::diskette
