#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/station.h"

// The add-on's readers take no locks and are not held up by a writer's. Its files are therefore
// opened with the guard left to the caller, and every transfer goes through the latch here.

namespace qta::addon {

inline constexpr char end_mark = '\x1A';
inline constexpr std::string_view line_end = "\r\n";

DosResult<FileHandle> open_shared(FileSystem& files, std::string_view path, Access access);

struct FoundFile {
  std::string path;
  FileHandle file;
};

// Looks in the current directory and then along PATH. A failure is that of the first try.
DosResult<FoundFile> pathopen(Station& station, const std::string& name, Access access);

// The result is short only at the end of the file.
DosResult<std::string> read_bytes(File& file, std::uint64_t offset, std::size_t length);
// The whole file as it stands at one moment.
DosResult<std::string> read_whole(File& file);
DosError write_bytes(File& file, std::uint64_t offset, std::string_view bytes);

// Holds a byte-range lock for a scope, after waiting briefly for it. Test held() before relying on it.
class RangeLock {
 public:
  RangeLock(Clock& clock, File& file, std::uint64_t offset, std::uint64_t length);
  ~RangeLock();
  RangeLock(const RangeLock&) = delete;
  RangeLock& operator=(const RangeLock&) = delete;

  bool held() const { return held_; }

 private:
  File& file_;
  std::uint64_t offset_;
  std::uint64_t length_;
  bool held_ = false;
};

}  // namespace qta::addon
