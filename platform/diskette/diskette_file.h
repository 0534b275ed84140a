#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/diskette/directory.h"
#include "platform/file.h"

namespace qta::diskette {

// An open file on a diskette. It keeps the volume mounted, and so other stations out: sharing modes
// and locks need to hold only among the volume's own open files, and there is nothing to latch.
class DisketteFile : public File {
 public:
  // Gives sharing_violation where the file's other handles do not allow this one.
  DisketteFile(std::shared_ptr<Volume> volume, std::uint64_t place, OpenMode mode, Clock& clock);
  ~DisketteFile() override;
  DisketteFile(const DisketteFile&) = delete;
  DisketteFile& operator=(const DisketteFile&) = delete;

  static bool is_open(const Volume& volume, std::uint64_t place);

  DosResult<std::size_t> read_at(std::uint64_t offset, std::span<char> buffer) override;
  DosError write_at(std::uint64_t offset, std::string_view bytes) override;
  DosResult<std::uint64_t> size() override;
  DosError resize(std::uint64_t size) override;
  DosResult<DateTime> modified() override;
  DosError set_modified(const DateTime& time) override;
  DosError lock(std::uint64_t offset, std::uint64_t length) override;
  DosError unlock(std::uint64_t offset, std::uint64_t length) override;
  DosError latch(LatchMode) override { return DosError::none; }
  void unlatch() override {}
  DosError sync() override;
  DosError close() override;

 private:
  struct Region {
    std::uint64_t start;
    std::uint64_t end;
  };

  Slot slot() const;
  Chain chain_of(const Slot& slot) const;
  bool locked_by_another(Region region) const;
  void require_unlocked(Region region) const;
  void begin_change();
  void grow(const Slot& slot, Chain& chain, std::uint64_t size);
  void record_change(Slot slot, const Chain& chain, std::uint64_t size);
  void release();

  std::shared_ptr<Volume> volume_;
  std::uint64_t place_;
  OpenMode mode_;
  Clock& clock_;
  std::vector<Region> locks_;
  bool unsynced_ = false;
};

}  // namespace qta::diskette
