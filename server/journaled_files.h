#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "server/change_journal.h"
#include "server/gate.h"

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
  // written since it began, and the outer change goes on. Whatever fails, a commit leaves the station
  // outside the change; last_commit() then tells how far it got.
  bool in_change() const { return depth_ > 0; }
  void begin();
  DosError commit();
  void abort();
  const CommitOutcome& last_commit() const { return last_commit_; }

  // Makes the journal whole: for a station that is about to read files that a dead one may have been
  // writing. A journal that is damaged or unusable stops the station, with a message that names it.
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
    look_if_due();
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
  CriticalErrorHandler& critical_error_handler() override { return files_.critical_error_handler(); }

 private:
  friend class JournaledFile;

  // What the change has done to one file, whichever of the station's handles wrote it, and the handle
  // through which it is written to the file. It outlives a handle that is closed before the change ends.
  struct Pending {
    std::string path;
    OpenMode mode;
    File* file = nullptr;    // a writing handle of the station
    std::uint64_t size = 0;  // the length that the change has given the file
    std::optional<std::uint64_t> cut_to;
    bool resized = false;
    std::map<std::uint64_t, std::string> ranges;
    std::uint64_t first_size = 0;  // the file's length when the change first touched it
    bool written() const { return resized || !ranges.empty(); }
  };
  // A handle that took part in the change: the locks that it gave up, and the handle itself once its
  // owner has closed it.
  struct Part {
    File* file = nullptr;
    FileHandle parked;
    std::string path;
    OpenMode mode;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> unlocked;
  };
  // What a write within an inner change replaced, so that giving the inner change up can put it back.
  struct Undo {
    Pending* pending = nullptr;
    std::uint64_t size = 0;
    std::optional<std::uint64_t> cut_to;
    bool resized = false;
    std::optional<std::uint64_t> added;  // the range that the write left in place of `removed`
    std::vector<std::pair<std::uint64_t, std::string>> removed;
    // Bytes that the write copied over within a range that stays in place: `length` of them from `offset`
    // of the file, kept in undo_bytes_ from `kept_at`.
    struct Overwritten {
      std::uint64_t offset = 0;
      std::size_t kept_at = 0;
      std::size_t length = 0;
    };
    std::optional<Overwritten> overwritten;
    // A range that the write carried on at its end: where it starts, and its length before.
    std::optional<std::pair<std::uint64_t, std::size_t>> extended;
  };

  // Completes a change that a dead station may have left half written, where the journal says one may be.
  void look_at_journal();
  // The look that an inner change owes before it learns anything of the files.
  void look_if_due() {
    if (look_due_at_ != 0) look_at_journal();
  }
  // Leaves an inner change, and with it whatever look it still owed: it learnt nothing that needed one.
  void end_inner_change() {
    if (look_due_at_ >= depth_) look_due_at_ = 0;
    --depth_;
  }
  // Counts what this station learns of the files themselves: a read, a length, a lock.
  void looked_at_files() { ++files_seen_; }

  Pending* pending_of(const std::string& path);
  Pending& pending_for(File& file, const std::string& path, OpenMode mode);
  Part& part_for(File& file, const std::string& path, OpenMode mode);
  // Whether the held-back ranges hold every byte from `from` to `to`.
  static bool holds_all(const Pending& pending, std::uint64_t from, std::uint64_t to);
  void hold_back(Pending& pending, std::uint64_t offset, std::string_view bytes);
  void cut(Pending& pending, std::uint64_t size);
  void roll_back(std::size_t to);
  void forget_undo() {
    undo_.clear();
    undo_bytes_.clear();
  }
  DosResult<FileHandle> wrap(DosResult<FileHandle> opened, std::string_view path, OpenMode mode);
  void finish();
  DosError commit_outermost();
  DosError write_to_files();
  DosError complete_made_change();
  DosError apply_made_record();
  // The journal may not take back a write outside a change: a file that its epoch names is checkpointed
  // first. `latched` tells whether the caller holds the file's exclusive latch.
  DosError before_outside_write(File& real, const std::string& path, OpenMode mode, bool& checked);
  DosError stop_if_unusable(DosError error);
  // A handle that no longer works, as a server that forgot the station's locks leaves them, stops the
  // station: whatever it did next might rest on a lock that another station holds now.
  DosError stop_if_locks_lost(DosError error);
  template <class T>
  DosResult<T> stop_if_locks_lost(DosResult<T> result) {
    if (!result) static_cast<void>(stop_if_locks_lost(result.error()));
    return result;
  }

  FileSystem& files_;
  ChangeJournal& journal_;
  int depth_ = 0;
  std::uint64_t change_number_ = 0;  // tells a handle whether what it knows of a change is of this one
  // The looks at the journal that saw it whole or made it so, and a count of the changes of this station
  // that it could not write whole to their files.
  std::uint64_t looks_ = 0;
  std::uint64_t trust_ = 0;
  std::uint64_t files_seen_ = 0;
  std::uint64_t files_seen_at_look_ = ~std::uint64_t{0};
  int look_due_at_ = 0;  // the depth of the inner change that owes a look, or 0
  std::map<std::string, std::unique_ptr<Pending>, std::less<>> pending_;
  std::vector<std::unique_ptr<Part>> parts_;
  std::vector<Undo> undo_;
  // What the undo's overwritten bytes were, one after the other, newest last, so that keeping them costs
  // no allocation of its own.
  std::string undo_bytes_;
  std::vector<std::size_t> savepoints_;  // where the undo of each inner change going on begins
  // Files written outside a change and not synced since: a change syncs them before its record.
  std::set<std::string> unsynced_;
  CommitOutcome last_commit_;
  ChangeRecord made_record_;  // the change of the commit going on, once it is in the journal
};

}  // namespace qta::server
