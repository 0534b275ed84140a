#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace qta::addon {

// A file that a program has made and that is deleted again, unless it is kept. Whatever replaces
// a file is first written in full to one of these.
class WorkFile {
 public:
  static DosResult<WorkFile> create(FileSystem& files, const std::string& path, Creation creation);
  // Under a generated name, in the directory of `path`.
  static DosResult<WorkFile> beside(FileSystem& files, std::string_view path);
  // Under the first free name of NAME.1 to NAME.9. When all nine exist they are left-overs, and go.
  static DosResult<WorkFile> numbered(FileSystem& files, const std::string& name);

  WorkFile(WorkFile&& other) noexcept;
  WorkFile& operator=(WorkFile&& other) noexcept;
  ~WorkFile();

  File& file() { return *file_; }
  const std::string& path() const { return path_; }

  // Puts what was written on the disk. The file is still deleted unless one of the two below follows.
  DosError close();
  void keep() { path_.clear(); }
  // Takes the place of the target in one step. A target that may not be written stays.
  DosError replace(std::string_view target);

 private:
  WorkFile(FileSystem& files, std::string path, FileHandle file)
      : files_(&files), path_(std::move(path)), file_(std::move(file)) {}

  FileSystem* files_;
  std::string path_;
  FileHandle file_;
};

// The new file, or internal error `module`, RC_NOCREATE.
WorkFile created(DosResult<WorkFile> result, int module);

}  // namespace qta::addon
