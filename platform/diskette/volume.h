#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/diskette/image.h"

namespace qta::diskette {

class DisketteFile;

// The clusters of a file or a subdirectory, in order.
using Chain = std::vector<int>;

// The FAT12 file system on an image: boot sector, allocation tables, root directory, clusters. Every
// change is written through at once, so that a volume can be dropped at any moment.
class Volume {
 public:
  // An image without a sound boot sector is a general_failure, as an unformatted disk is.
  explicit Volume(std::string image_path);

  Image& image() { return image_; }
  std::uint64_t root_offset() const { return root_offset_; }
  std::size_t root_bytes() const { return root_bytes_; }
  std::size_t cluster_bytes() const { return cluster_bytes_; }
  std::uint64_t offset_of(int cluster) const;
  std::uint64_t clusters_for(std::uint64_t bytes) const;
  int free_clusters() const;

  // Empty for cluster 0. A chain that loops or leaves the disk is a data_error.
  Chain chain(int first) const;
  // New clusters hold zeros. Without room for them all it is disk_full, and nothing changes.
  void extend(Chain& chain, std::uint64_t clusters);
  void shorten(Chain& chain, std::size_t clusters);

  // The bytes must lie inside the chain.
  std::string read(const Chain& chain, std::uint64_t offset, std::size_t length) const;
  void write(const Chain& chain, std::uint64_t offset, std::string_view bytes);

  // Each adds and removes itself.
  std::vector<const DisketteFile*> open_files;

 private:
  void replace_table(std::string table);

  Image image_;
  std::uint64_t table_offset_ = 0;
  std::uint64_t table_copies_ = 0;
  std::uint64_t root_offset_ = 0;
  std::size_t root_bytes_ = 0;
  std::uint64_t data_offset_ = 0;
  std::size_t cluster_bytes_ = 0;
  int cluster_end_ = 0;
  std::string table_;
};

}  // namespace qta::diskette
