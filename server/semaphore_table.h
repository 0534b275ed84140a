#pragma once

#include <array>

#include "platform/file_system.h"
#include "server/gate.h"

namespace qta::server {

// The semaphore files that the station holds open, by handle.
class SemaphoreTable {
 public:
  explicit SemaphoreTable(FileSystem& files) : files_(files) {}

  SemaphoreStatus take(std::string_view name, Sharing sharing, int& handle);
  SemaphoreStatus release(int handle);

 private:
  static constexpr int handle_count = 250;

  DosResult<FileHandle> open_or_create(std::string_view name, Sharing sharing);

  FileSystem& files_;
  std::array<FileHandle, handle_count> held_;
};

}  // namespace qta::server
