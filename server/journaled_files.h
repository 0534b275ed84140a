#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/change_journal.h"

namespace qta::server {

// The station's files as the server writes them. Outside a change they are the station's files. Within one,
// from begin() to commit(), every write through a file opened here is held back, and shows only to this
// station's own reads; so does every lock that is given up. commit() puts the writes into the journal, syncs
// it once, writes them to the files and only then gives up the locks, so that no other station ever sees
// half of the change or builds on it. abort() forgets them.
//
// Removing, renaming or replacing a file, or creating one over another, first empties the journal, whose
// changes could otherwise be written again into a file that is no longer the one they were made to.
class JournaledFiles final : public FileSystem {
 public:
  JournaledFiles(FileSystem& files, ChangeJournal& journal) : files_(files), journal_(journal) {}
  ~JournaledFiles() override;
  JournaledFiles(const JournaledFiles&) = delete;
  JournaledFiles& operator=(const JournaledFiles&) = delete;

  // Changes nest: only the outermost commit() commits. An inner change that is given up takes back what was
  // written since it began, and the outer change goes on.
  bool in_change() const { return depth_ > 0; }
  void begin();
  DosError commit();
  void abort();

  // Makes the journal whole: for a station that is about to read files that a dead one may have been
  // writing.
  DosError settle();
  // Syncs whatever the journal names and empties it.
  DosError checkpoint();

  DosResult<FileHandle> open(std::string_view path, OpenMode mode) override;
  DosResult<FileHandle> create(std::string_view path, Creation creation, Sharing sharing,
                               Guard guard) override;
  DosResult<TemporaryFile> create_unique(std::string_view directory) override;
  DosError remove(std::string_view path) override;
  DosError rename(std::string_view from, std::string_view to) override;
  DosError replace(std::string_view from, std::string_view to) override;
  DosError make_directory(std::string_view path) override { return files_.make_directory(path); }
  DosError remove_directory(std::string_view path) override { return files_.remove_directory(path); }
  // With the length that a change going on has given the file.
  DosResult<DirectoryEntry> describe(std::string_view path) override;
  DosResult<std::vector<DirectoryEntry>> find(std::string_view pattern, Attributes also) override {
    return files_.find(pattern, also);
  }
  DosError set_attributes(std::string_view path, Attributes attributes) override {
    return files_.set_attributes(path, attributes);
  }
  DosError sync_file(std::string_view path) override { return files_.sync_file(path); }
  DosResult<std::string> full_path(std::string_view path) override { return files_.full_path(path); }
  bool same_file(std::string_view first, std::string_view second) override {
    return files_.same_file(first, second);
  }
  char current_drive() const override { return files_.current_drive(); }
  DosError select_drive(char letter) override { return files_.select_drive(letter); }
  DosResult<std::string> current_directory(char letter) override { return files_.current_directory(letter); }
  DosError change_directory(std::string_view path) override { return files_.change_directory(path); }
  DosResult<DiskSpace> space(char letter) override { return files_.space(letter); }
  Drive* drive(char letter) override { return files_.drive(letter); }
  CriticalErrorHandler set_critical_error_handler(CriticalErrorHandler handler) override {
    return files_.set_critical_error_handler(std::move(handler));
  }

  // What one handle has done within the change. It outlives a handle that is closed before the change ends.
  struct Pending {
    std::string path;
    OpenMode mode;
    File* file = nullptr;    // the station's own handle
    FileHandle parked;       // that handle, once its owner has closed it
    std::uint64_t size = 0;  // the length that the change has given the file
    std::optional<std::uint64_t> cut_to;
    bool resized = false;
    std::map<std::uint64_t, std::string> ranges;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> unlocked;
    std::uint64_t first_size = 0;  // the file's length when the change first touched it
    bool written() const { return resized || !ranges.empty(); }
  };

 private:
  friend class JournaledFile;

  // What an inner change takes back: the written state of each handle as it was when the change began.
  struct Written {
    std::uint64_t size = 0;
    std::optional<std::uint64_t> cut_to;
    bool resized = false;
    std::map<std::uint64_t, std::string> ranges;
  };
  struct Savepoint {
    std::size_t pending_count = 0;
    std::map<Pending*, Written> saved;
  };
  void before_writing(Pending& pending);
  void roll_back(Savepoint& savepoint);

  DosResult<FileHandle> wrap(DosResult<FileHandle> opened, std::string_view path, OpenMode mode);
  Pending& pending_for(File& file, const std::string& path, OpenMode mode);
  void finish();
  DosError write_to_files(ChangeJournal::Hold& hold);

  FileSystem& files_;
  ChangeJournal& journal_;
  int depth_ = 0;
  std::uint64_t change_number_ = 0;  // tells a handle whether what it knows of a change is of this one
  bool written_unfinished_ = false;
  std::vector<std::unique_ptr<Pending>> pending_;
  std::vector<Savepoint> savepoints_;  // one for each inner change that is going on
};

}  // namespace qta::server
