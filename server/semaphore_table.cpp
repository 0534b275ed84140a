#include "server/semaphore_table.h"

namespace qta::server {
namespace {

constexpr std::size_t longest_name = 127;
// Those below belong to the standard devices; a variable that was never set releases nothing.
constexpr int first_handle = 5;

}  // namespace

SemaphoreStatus SemaphoreTable::take(std::string_view name, Sharing sharing, int& handle) {
  handle = no_semaphore;
  int free_handle = first_handle;
  while (free_handle < handle_count && held_[free_handle]) ++free_handle;
  if (name.size() > longest_name || free_handle == handle_count) return SemaphoreStatus::refused;

  auto file = open_or_create(name, sharing);
  if (!file) return SemaphoreStatus::refused;
  held_[free_handle] = *std::move(file);
  handle = free_handle;
  return SemaphoreStatus::ok;
}

DosResult<FileHandle> SemaphoreTable::open_or_create(std::string_view name, Sharing sharing) {
  auto file = files_.open(name, {Access::read, sharing});
  if (file.error() != DosError::file_not_found) return file;
  // Another station may be creating it at this moment, so only the second open decides.
  static_cast<void>(files_.create(name, Creation::must_be_new, Sharing::deny_none));
  return files_.open(name, {Access::read, sharing});
}

SemaphoreStatus SemaphoreTable::release(int handle) {
  if (handle < 0 || handle >= handle_count || !held_[handle]) return SemaphoreStatus::refused;
  const FileHandle file = std::move(held_[handle]);
  return failed(file->close()) ? SemaphoreStatus::refused : SemaphoreStatus::ok;
}

}  // namespace qta::server
