/*
 * Creates files that delete themselves again. Each factory pairs an open handle with its path, and
 * the destructor removes whatever path is still held. An empty path marks a file that is kept or
 * moved from, so keep() and the move constructor both work by emptying it.
 */
#include "addon/library/work_file.h"

#include <utility>

#include "addon/library/internal_error.h"
#include "addon/library/paths.h"

namespace qta::addon {

DosResult<WorkFile> WorkFile::create(FileSystem& files, const std::string& path, Creation creation) {
  auto file = files.create(path, creation, Sharing::deny_all, Guard::by_caller);
  if (!file) return file.error();
  return WorkFile(files, path, std::move(*file));
}

DosResult<WorkFile> WorkFile::beside(FileSystem& files, std::string_view path) {
  auto made = files.create_unique(directory_of(path));
  if (!made) return made.error();
  return WorkFile(files, made->path, std::move(made->file));
}

DosResult<WorkFile> WorkFile::numbered(FileSystem& files, const std::string& name) {
  constexpr std::string_view numbers = "123456789";
  const auto first_free = [&]() -> DosResult<WorkFile> {
    for (const char number : numbers) {
      auto file = create(files, name + '.' + number, Creation::must_be_new);
      // Only a taken name moves the search on; any other outcome is returned at once. With NAME.1
      // and NAME.2 present, NAME.3 is made.
      if (file.error() != DosError::file_exists) return file;
    }
    return DosError::file_exists;
  };
  if (auto file = first_free(); file.error() != DosError::file_exists) return file;
  // One that is in use, by this program or another, refuses to go.
  for (const char number : numbers) static_cast<void>(files.remove(name + '.' + number));
  return first_free();
}

// The old path is emptied explicitly, or the destructor of `other` could delete the file that now
// belongs here.
WorkFile::WorkFile(WorkFile&& other) noexcept
    : files_(other.files_), path_(std::exchange(other.path_, {})), file_(std::move(other.file_)) {}

// The file held until now passes to `other` and is deleted with it, unless it was kept.
WorkFile& WorkFile::operator=(WorkFile&& other) noexcept {
  std::swap(files_, other.files_);
  std::swap(path_, other.path_);
  std::swap(file_, other.file_);
  return *this;
}

WorkFile::~WorkFile() {
  file_.reset();
  if (!path_.empty()) static_cast<void>(files_->remove(path_));
}

// The handle is given up by the first call, so a second close() finds none and reports success.
DosError WorkFile::close() { return file_ ? std::exchange(file_, nullptr)->close() : DosError::none; }

DosError WorkFile::replace(std::string_view target) {
  if (const DosError error = close(); failed(error)) return error;
  const auto existing = files_->describe(target);
  if (existing && (existing->attributes & attribute::read_only) != 0) return DosError::access_denied;
  // After a failure the path is still held, so the new file is deleted and the target keeps its
  // contents.
  const DosError error = files_->replace(path_, target);
  if (!failed(error)) keep();
  return error;
}

WorkFile created(DosResult<WorkFile> result, int module) {
  if (!result) interror(module, RC_NOCREATE);
  return std::move(*result);
}

}  // namespace qta::addon
