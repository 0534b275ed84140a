#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/drive.h"

namespace qta {

struct CriticalError {
  DosError error = DosError::general_failure;
  char drive = 'A';
  bool writing = false;

  // The number that DOS hands to a handler: 0 write-protected, 2 not ready, ... 12 general failure.
  int code() const { return error_number(error) - error_number(DosError::write_protected); }
};

enum class CriticalAnswer { retry, fail };

// A handler aborts by throwing. With no handler in force the operation fails.
using CriticalErrorHandler = std::function<CriticalAnswer(const CriticalError&)>;

// The station's drives, under DOS paths: "C:\QTA\COMP.D@@", "..\X.DAT", "A:FILE". Names are matched
// without regard to case, cut to 8.3 and created in capitals; '/' separates as '\' does; a path ends
// at a NUL, and blanks around it do not count. No path leads out of its drive.
//
// Removing, renaming or re-creating a file that any handle holds fails with sharing_violation.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual DosResult<FileHandle> open(std::string_view path, OpenMode mode) = 0;
  // An empty file, open for reading and writing.
  virtual DosResult<FileHandle> create(std::string_view path, Creation creation = Creation::replace_existing,
                                       Sharing sharing = Sharing::deny_all,
                                       Guard guard = Guard::automatic) = 0;
  struct TemporaryFile {
    std::string path;
    FileHandle file;
  };
  // A new file under a name that nothing in the directory ("" for the current one) has.
  virtual DosResult<TemporaryFile> create_unique(std::string_view directory) = 0;

  virtual DosError remove(std::string_view path) = 0;
  // Fails with access_denied when the new name exists.
  virtual DosError rename(std::string_view from, std::string_view to) = 0;
  // Renames over whatever has the new name, in one step that is on the disk when it returns.
  // Whoever could use the old file can use the new one.
  virtual DosError replace(std::string_view from, std::string_view to) = 0;
  virtual DosError make_directory(std::string_view path) = 0;
  virtual DosError remove_directory(std::string_view path) = 0;

  // One file or directory, named without wildcards.
  virtual DosResult<DirectoryEntry> describe(std::string_view path) = 0;
  // Find-first and find-next in one: all that match a path whose last name may hold '*' and '?'.
  // Hidden files, system files and directories come only when `also` has their bit. No match is
  // no_more_files.
  virtual DosResult<std::vector<DirectoryEntry>> find(std::string_view pattern,
                                                      Attributes also = attribute::normal) = 0;
  virtual DosError set_attributes(std::string_view path, Attributes attributes) = 0;
  // Puts on the disk what anybody has written to the file, whoever holds it open and however.
  virtual DosError sync_file(std::string_view path) = 0;
  // Puts on the disk what was written through each of these handles, as sync() of each would, in one go where
  // the host can. They are given in the order in which they were opened.
  virtual DosError sync_together(const std::vector<File*>& files);

  // "C:\QTA\NAME.EXT" for any way of writing it. The file need not exist.
  virtual DosResult<std::string> full_path(std::string_view path) = 0;
  // Whether both exist and are one file, even under two drive letters or links.
  virtual bool same_file(std::string_view first, std::string_view second) = 0;

  // Drive letters may be of either case.
  virtual char current_drive() const = 0;
  virtual DosError select_drive(char letter) = 0;
  // "C:\QTA", or "C:\" at the root.
  virtual DosResult<std::string> current_directory(char letter) = 0;
  // Changes the current directory of the path's drive, but not the current drive.
  virtual DosError change_directory(std::string_view path) = 0;
  virtual DosResult<DiskSpace> space(char letter) = 0;
  // Null when the station has no such drive.
  virtual Drive* drive(char letter) = 0;

  // The handler in force, which CriticalErrorScope swaps in and out without copying it.
  virtual CriticalErrorHandler& critical_error_handler() = 0;
  // Returns the handler that was in force. CriticalErrorScope is the usual way to call it.
  CriticalErrorHandler set_critical_error_handler(CriticalErrorHandler handler) {
    return std::exchange(critical_error_handler(), std::move(handler));
  }

  bool exists(std::string_view path) { return static_cast<bool>(describe(path)); }
};

// Scopes nest: each puts back what was in force when it began. A service call opens one, so it costs only
// two swaps.
class CriticalErrorScope {
 public:
  CriticalErrorScope(FileSystem& files, CriticalErrorHandler handler)
      : in_force_(files.critical_error_handler()), previous_(std::move(handler)) {
    in_force_.swap(previous_);
  }
  ~CriticalErrorScope() { in_force_.swap(previous_); }
  CriticalErrorScope(const CriticalErrorScope&) = delete;
  CriticalErrorScope& operator=(const CriticalErrorScope&) = delete;

 private:
  CriticalErrorHandler& in_force_;
  CriticalErrorHandler previous_;
};

// Whether an 8.3 name matches a DOS wildcard pattern such as "GL*.D0?".
bool matches_wildcard(std::string_view pattern, std::string_view name);

// Small files in one go. Reading shares the file with everybody; writing replaces it and syncs it.
DosResult<std::string> read_file(FileSystem& files, std::string_view path);
DosError write_file(FileSystem& files, std::string_view path, std::string_view content);

}  // namespace qta
