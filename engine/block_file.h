#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/errors.h"
#include "platform/file.h"

// Whole files written and read in large blocks, for work that nobody else sees until it is done.

namespace qta::keyed {

// A transfer of such work that failed, with the host's reason, so that a full disk can be told apart.
struct BulkFailure {
  KeyedError error;
  DosError cause = DosError::none;
};

// Gathers bytes that follow one another and writes them in blocks, which the disk starts to take at once,
// for a file that is synced when it is complete. Bytes for another place first write what was gathered.
// The file must outlive it.
class BlockWriter {
 public:
  BlockWriter(File& file, std::size_t block_size) : file_(file), block_size_(block_size) {}

  void write_at(std::uint64_t offset, std::string_view bytes);
  void flush();

 private:
  struct Range {
    std::uint64_t first = 0;
    std::uint64_t end = 0;
    bool empty() const { return first == end; }
  };

  File& file_;
  std::size_t block_size_;
  std::uint64_t start_ = 0;
  std::string pending_;
  Range unstarted_;  // what was written and not yet handed to the disk
  std::uint64_t unstarted_bytes_ = 0;
};

// Reads a part of a file from its start to its end in blocks. The file must outlive it.
class BlockReader {
 public:
  BlockReader(File& file, std::uint64_t start, std::uint64_t end, std::size_t block_size);

  bool at_end() const { return next_ == end_; }
  // The next `size` bytes, which must be there. They last until the next call.
  std::string_view read(std::size_t size);

 private:
  File& file_;
  std::uint64_t next_;
  std::uint64_t end_;
  std::size_t block_size_;
  std::string block_;
  std::size_t filled_ = 0;  // bytes of the block that hold the file's
  std::size_t used_ = 0;
};

void write_or_fail(File& file, std::uint64_t offset, std::string_view bytes);

}  // namespace qta::keyed
