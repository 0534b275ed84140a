#pragma once

#include <string>

#include "platform/file.h"
#include "platform/host/posix.h"

namespace qta::host {

// A host file that nobody else can open, remove or rename for as long as this object lives. Sharing
// modes are judged in here, one comer at a time, so that a race has exactly one winner and an attempt
// that is refused never gets in anybody's way.
class Doorway {
 public:
  // Opens the regular file that the path names at the moment of entry. `flags` are those of open(2).
  static DosResult<Doorway> enter(const std::string& path, int flags);

  Doorway(Doorway&&) = default;
  ~Doorway();

  int descriptor() const { return file_.number(); }
  const FileStatus& status() const { return status_; }

  // sharing_violation when any handle has the file open.
  DosError check_unused() const;
  // Steps through with the marks of the mode set; sharing_violation when it and an open handle's mode
  // exclude each other.
  DosResult<Descriptor> pass(OpenMode mode);

 private:
  explicit Doorway(Descriptor file) : file_(std::move(file)) {}

  Descriptor file_;
  FileStatus status_{};
};

}  // namespace qta::host
