/*
 * Supplies the one-by-one way to sync several files, and two helpers that carry a whole file
 * between disk and memory.
 */
#include "platform/file_system.h"

namespace qta {

// Stops at the first failure, which leaves the later files unsynced.
DosError FileSystem::sync_together(const std::vector<File*>& files) {
  for (File* file : files)
    if (const DosError error = file->sync(); failed(error)) return error;
  return DosError::none;
}

DosResult<std::string> read_file(FileSystem& files, std::string_view path) {
  auto opened = files.open(path, {Access::read, Sharing::deny_none});
  if (!opened) return opened.error();
  File& file = **opened;
  const auto size = file.size();
  if (!size) return size.error();
  std::string content(*size, '\0');
  const auto count = file.read_at(0, content);
  if (!count) return count.error();
  // The file may have shrunk since its size was taken; a short read cuts the text to what came.
  content.resize(*count);
  return content;
}

DosError write_file(FileSystem& files, std::string_view path, std::string_view content) {
  auto created = files.create(path);
  if (!created) return created.error();
  File& file = **created;
  if (const DosError error = file.write_at(0, content); failed(error)) return error;
  // Letting the handle go would close the file too, but lose the answer whether the content
  // reached the disk.
  return file.close();
}

}  // namespace qta
