#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/program_entry.h"
#include "platform/station.h"

namespace qta::server {

// What one change did to one file: first cut to a length, then these bytes written, then given a length.
struct FileAfterChange {
  std::string path;  // the full DOS path, "C:\QTA\01GLDATA\GLMST.D01"
  std::optional<std::uint64_t> cut_to;
  std::vector<std::pair<std::uint64_t, std::string>> ranges;  // in order of offset, none overlapping
  std::optional<std::uint64_t> final_size;
};

// A change as the journal keeps it: the state of every byte that it wrote, in every file.
using ChangeRecord = std::vector<FileAfterChange>;

// Makes the file what the change left it. The caller holds what keeps readers away.
DosError apply_change(File& file, const FileAfterChange& change);

// The journal that makes a change of several writes all or none, QTA.JNL in the program directory. Every
// station of the drive shares it, so that the changes stand in it in the order in which they were made.
//
//   header    the epoch, where the records of that epoch end, and whether the last one reached its files
//   records   from byte 512: each change of the epoch, with a checksum
//
// A station appends its change and syncs the journal before it writes any of the change to the files, so
// whatever happens afterwards, the change can be written again from the journal. It does all of this
// holding the journal's lock, which the host frees when the station dies: whoever holds the lock next and
// finds the last change not marked as written writes it again. After the machine has lost its power,
// every change of the epoch is written again, in order. A checkpoint syncs the files that the epoch
// names and begins a new, empty epoch.
//
// The layout is given in docs/file-formats.md.
class ChangeJournal {
 public:
  // `machine` and `boot` are those of MachineSettings.
  ChangeJournal(FileSystem& files, Clock& clock, std::string path, std::string machine, std::string boot);
  ~ChangeJournal();
  ChangeJournal(const ChangeJournal&) = delete;
  ChangeJournal& operator=(const ChangeJournal&) = delete;

  const std::string& path() const { return path_; }

  // The journal's lock, with the journal made whole under it: a change that a dead station left half
  // written, or that a power cut may have taken from the files, is written again.
  class Hold {
   public:
    explicit Hold(ChangeJournal& journal);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    // Why the journal could not be held or made whole; nothing else may be done then.
    DosError error() const { return error_; }

   private:
    ChangeJournal& journal_;
    DosError error_;
    bool locked_ = false;
  };

  // The following need a Hold without error.

  // Appends the change and syncs the journal: from then on it is made, and only remains to be written to
  // its files, after which the caller calls written().
  DosError append(const ChangeRecord& change);
  void written();
  // Syncs the files that the epoch names and empties the journal.
  DosError checkpoint();
  // Whether the epoch has grown large enough for a checkpoint to be worth its syncs.
  bool large() const;
  bool empty() const;

 private:
  struct Header {
    std::uint64_t epoch = 1;
    std::uint64_t end = 0;
    std::uint64_t last = 0;
    bool last_written = true;
  };
  struct Stored {
    std::uint64_t offset = 0;
    std::uint64_t next = 0;
    std::string machine;
    std::string boot;
    ChangeRecord change;
  };

  DosError open_file();
  DosError make_room(std::uint64_t end);
  DosError lock();
  void unlock();
  DosError make_whole();
  DosError read_header();
  DosError write_header();
  std::optional<Stored> read_record(std::uint64_t offset);
  std::vector<Stored> records_of_epoch();
  DosError write_again(const std::vector<Stored>& records);
  DosError write_again(const ChangeRecord& change);

  FileSystem& files_;
  Clock& clock_;
  std::string path_;
  std::string machine_;
  std::string boot_;
  FileHandle file_;
  Header header_;
  // The first hold after the station starts looks for a power cut that the journal has outlived.
  bool looked_for_power_cut_ = false;
};

// The journal of the program directory in which the station works now.
std::string journal_path(FileSystem& files);
// Completes whatever a dead station or a power cut left in the station's journal, and empties it: for a
// program that is about to copy, restore or replace the files that it may name.
DosError settle_journal(Station& station);

// A program's body, run once the journal is settled.
template <int (*Body)(Station&, const Arguments&)>
int after_settling_journal(Station& station, const Arguments& arguments) {
  static_cast<void>(settle_journal(station));
  return Body(station, arguments);
}

}  // namespace qta::server
