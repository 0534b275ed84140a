#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/host/host_latch.h"
#include "platform/host/kept_pages.h"
#include "platform/host/posix.h"
#include "platform/host/region_locks.h"

namespace qta::host {

// An open file of a host directory. The descriptor has passed the doorway in the given mode.
class HostFile final : public File {
 public:
  HostFile(Descriptor file, OpenMode mode, Clock& clock);
  ~HostFile() override;

  // Syncs the files in one go where all are host files on one local disk, whose file system then writes
  // everything out at once and reports any failure since the first of them was opened: whether it did.
  // Otherwise nothing is done, and the caller syncs them one by one.
  static bool sync_together(const std::vector<File*>& files);

  // The file's name is new in this directory, which is synced along with the first data.
  void note_created_in(std::string directory) { unsynced_directory_ = std::move(directory); }

  DosResult<std::size_t> read_at(std::uint64_t offset, std::span<char> buffer) override;
  DosError write_at(std::uint64_t offset, std::string_view bytes) override;
  DosError write_zeros(std::uint64_t from, std::uint64_t to) override;
  DosResult<std::uint64_t> size() override;
  DosError resize(std::uint64_t size) override;
  DosResult<DateTime> modified() override;
  DosError set_modified(const DateTime& time) override;
  DosError lock(std::uint64_t offset, std::uint64_t length) override;
  DosError unlock(std::uint64_t offset, std::uint64_t length) override {
    return locks_.unlock({offset, length});
  }
  std::uint64_t sole_use_stretch() override { return latch_.stretch_alone(); }
  DosError start_using() override;
  std::uint64_t take_to_itself() override;
  bool locks_kept_here() override;
  DosError latch(LatchMode mode) override { return latch_.take(mode); }
  void unlatch() override { latch_.drop(); }
  DosError reserve(std::uint64_t size) override;
  // Between two host files, by copy_file_range(2).
  DosResult<std::uint64_t> copy_from(File& source, std::uint64_t from, std::uint64_t to,
                                     std::uint64_t length) override;
  void start_writing_back(std::uint64_t offset, std::uint64_t length) override;
  DosError sync() override;
  DosError sync_data() override;
  // By a write that syncs its own bytes alone, so that other writes not yet synced stay in the cache.
  DosError write_synced(std::uint64_t offset, std::string_view bytes) override;
  DosError close() override;

 private:
  template <class Transfer>
  auto guarded(LatchMode latch_mode, ByteRange range, Transfer transfer) -> decltype(transfer());
  DosResult<std::size_t> read_ahead(std::uint64_t offset, std::span<char> buffer);
  // The pages kept of the file, where they may serve now.
  KeptPages* kept_pages();
  void wrote(std::uint64_t offset, std::string_view bytes);
  void forget_kept() {
    ahead_.bytes.clear();
    kept_.forget();
  }
  void keep_ahead(std::uint64_t offset, std::string_view bytes);

  Descriptor file_;
  OpenMode mode_;
  RegionLocks locks_;
  HostLatch latch_;
  KeptPages kept_;
  bool unsynced_ = false;
  std::optional<bool> locks_kept_here_;
  std::string unsynced_directory_;
  // The host forgets the data that it could not write, and would report success the next time.
  DosError sync_failure_ = DosError::none;
  // A file that no other handle may open is read ahead where it is read in order, as a transfer file is
  // read a line at a time. This handle's own writes keep the bytes read ahead as the file holds them.
  struct ReadAhead {
    std::uint64_t offset = 0;
    std::string bytes;
    std::uint64_t next = 0;  // where a read in order would begin
  };
  ReadAhead ahead_;
};

}  // namespace qta::host
