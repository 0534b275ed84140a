#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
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

// The same, pointing into bytes that the caller keeps, as a change is handed to the journal.
struct FileChangeView {
  std::string_view path;
  std::optional<std::uint64_t> cut_to;
  std::vector<std::pair<std::uint64_t, std::string_view>> ranges;
  std::optional<std::uint64_t> final_size;
};
using ChangeView = std::vector<FileChangeView>;
ChangeView view_of(const ChangeRecord& change);

// Makes the file what the change left it. The caller holds what keeps readers away.
DosError apply_change(File& file, const FileAfterChange& change);

// The journal that makes a change of several writes all or none, QTA.JNL in the program directory. Every
// station of the drive shares it, so that the changes stand in it in the order in which they were made.
//
//   header    the epoch, where its records end, which is the last and whether it reached its files
//   records   from byte 512: each change of the epoch, with a checksum
//
// A station appends its change and syncs its record before it writes any of the change to the files, so
// whatever happens afterwards, the change can be written again from the journal. It does all of this
// holding the journal's lock, which the host frees when the station dies: whoever holds the lock next and
// finds the last change not marked as written writes it again.
//
// Nothing reaches a file that the epoch names without the journal knowing: a write outside a change first
// has the epoch checkpointed (JournaledFiles sees to it). So every change of the epoch may be written
// again at any time, in order, and leave the files as they are; which is what a station's first hold does,
// whoever wrote the records and whatever machine or boot they came from, since a power cut of any machine
// or of the drive's server may have taken their writes from the files. A checkpoint syncs the files that
// the epoch names and begins a new, empty epoch.
//
// A record that cannot be read, other than the last one of the epoch while it is not marked as written,
// is damage: nothing older is ever written over what came after it, and no station works on until the
// journal is mended. So is a header that does not check out. The layout is given in docs/file-formats.md.
class ChangeJournal {
 public:
  // `machine` and `boot` are those of MachineSettings; records keep them only for whoever reads the journal.
  ChangeJournal(FileSystem& files, Clock& clock, std::string path, std::string machine, std::string boot);
  ~ChangeJournal();
  ChangeJournal(const ChangeJournal&) = delete;
  ChangeJournal& operator=(const ChangeJournal&) = delete;

  const std::string& path() const { return path_; }
  Clock& clock() { return clock_; }

  // The journal's lock, with the journal made whole under it: a change that a dead station left half
  // written, or that a power cut may have taken from the files, is written again.
  class Hold {
   public:
    // With `lock_only`, the journal is only read: for a station that writes its own last change itself.
    enum class Settling { make_whole, lock_only };
    explicit Hold(ChangeJournal& journal, Settling settling = Settling::make_whole);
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

  // What is wrong with the journal when a hold failed because of the journal itself rather than the disk:
  // damaged, of a later version, not a file, not writable. Empty otherwise.
  const std::string& problem() const { return problem_; }
  // Whether the last hold had to wait for another station.
  bool waited() const { return waited_; }
  // Told, with true, as soon as a hold has to wait for another station, and with false when it no longer
  // waits.
  void on_waiting(std::function<void(bool)> tell) { tell_waiting_ = std::move(tell); }

  // The following need a Hold without error.

  // Appends the change and syncs its record: from then on it is made, and only remains to be written to
  // its files, after which the caller calls written(). When it fails, nothing of it is in the journal.
  DosError append(const ChangeRecord& change) { return append_view(view_of(change)); }
  DosError append_view(const ChangeView& change);
  void written();
  // The epoch and offset of the last change that this station appended.
  std::pair<std::uint64_t, std::uint64_t> appended() const { return appended_; }
  // Whether that change is still the last one and not marked as written.
  bool unwritten_at(std::uint64_t epoch, std::uint64_t offset) const;
  // Writes the last change to its files again, as the next holder would.
  DosError write_last_again();
  // Syncs the files that the epoch names and empties the journal.
  DosError checkpoint();
  // Whether the epoch has grown large enough for a checkpoint to be worth its syncs.
  bool large() const;
  bool empty() const;

  // Without the lock, and at the cost of reading the header: whether a change may be half written (the
  // last one is not marked as written, or the header cannot be read as it stands).
  bool may_be_unwritten();
  // The same: whether the epoch may name the file, which must then be checkpointed before it is written
  // outside a change. The caller holds the file's exclusive latch, without which no change is written.
  bool may_name(const std::string& path);
  // Whether a change of this station in the epoch that it last saw names the file.
  bool names_own(const std::string& path) const { return own_paths_.contains(path); }

  // A drive's server that restarts, or loses touch with a machine for long enough, forgets every lock of
  // the machine's stations, and may give them their files back as if nothing had happened: another station
  // may then take what one of them still builds on. So the station keeps a lock of its own on a byte of the
  // journal, which no other station takes, for as long as it has the journal open; once that byte is found
  // free, the station writes nothing more. The journal is opened, and made where it is missing, by the first
  // call, which must come before the station takes any lock that it relies on; every hold looks again.
  DosError witness_locks();
  // Whether the station's locks are still held, as far as the server tells; the problem names it if not.
  DosError check_locks_kept();
  // The same for a write outside a change, which come many to an operation: a look that found the lock a
  // moment ago is enough, since a server forgets locks only once it has been out of touch for longer, and
  // nothing that the station sent meanwhile reached it.
  DosError check_locks_kept_lately();
  // The station's locks are known to be gone: from now on it is refused, and the problem says why.
  DosError locks_forgotten() { return locks_lost(); }

 private:
  struct Header {
    std::uint64_t epoch = 1;
    std::uint64_t end = 0;
    std::uint64_t last = 0;
    bool last_written = true;
    std::uint8_t format = 3;  // the version that began the epoch
  };
  // Reads the header without the lock. False where there is nothing to fear: no journal, or an empty one.
  // True with no header where it cannot be read as it stands, so that anything may be half written.
  bool peek_header(std::optional<Header>& header);
  struct Stored {
    std::uint64_t offset = 0;
    std::uint64_t next = 0;
    ChangeRecord change;
  };
  enum class Reading { sound, torn, failed };

  DosError open_file(bool creating);
  DosError make_room(std::uint64_t end);
  DosError lock();
  void unlock();
  DosError make_whole();
  DosError take_in_records_beyond(bool& found);
  DosError read_header();
  DosError check_end();
  std::optional<Header> decode_header(std::string_view bytes, bool& legacy) const;
  DosError write_header();
  DosError sync_header();
  Reading read_record(std::uint64_t offset, std::uint64_t end, const Header& header, Stored& stored,
                      DosError& error);
  template <class Each>
  DosError each_record(Each each, std::uint64_t from);
  DosError write_again(const ChangeRecord& change, bool marked_written);
  DosError write_epoch_again();
  DosError damaged(const std::string& what);
  DosError refuse(DosError error, const std::string& what);
  DosError locks_lost();
  void started_epoch();
  DosError begin_epoch();

  FileSystem& files_;
  Clock& clock_;
  std::string path_;
  std::string machine_;
  std::string boot_;
  FileHandle file_;
  Header header_;
  std::string problem_;
  bool waited_ = false;
  std::function<void(bool)> tell_waiting_;
  // The first hold of the station writes the whole epoch again and checkpoints it.
  bool replayed_ = false;
  // The journal never shrinks: once it was seen this long, a record that fits needs no look at its size.
  std::uint64_t known_size_ = 0;
  // What the lock-free look and this station's own records have shown of the epoch so far: the files that
  // its records up to `seen_end_` name.
  std::uint64_t seen_epoch_ = 0;
  std::uint64_t seen_end_ = 0;
  std::set<std::string> seen_paths_;
  // The files that this station's own changes of the epoch `own_epoch_` name.
  std::uint64_t own_epoch_ = 0;
  std::set<std::string> own_paths_;
  std::pair<std::uint64_t, std::uint64_t> appended_;
  // The station's own lock, taken through `file_` and tried through `witness_file_`.
  FileHandle witness_file_;
  std::uint64_t witness_byte_ = 0;
  bool locks_forgotten_ = false;  // once, for good
  std::chrono::steady_clock::time_point locks_kept_at_;
  // A journal on a disk of this machine that the station has to itself is locked, read and written by
  // nobody else: the stretch of sole use in which the last lock took it, and the one in which header_ was
  // last read from it under the lock, after which header_ is the journal's as far as this station goes.
  std::uint64_t locked_in_ = 0;
  std::uint64_t alone_in_ = 0;
  bool alone_now() const { return alone_in_ != 0 && file_ && file_->sole_use_stretch() == alone_in_; }
  bool as_left(bool making_whole) const {
    return locked_in_ != 0 && locked_in_ == alone_in_ &&
           (!making_whole || (replayed_ && header_.last_written));
  }
};

// The journal of the program directory in which the station works now.
std::string journal_path(FileSystem& files);
// The journal that names the files of a directory: QTA.JNL in it or in the nearest directory above it that
// has one, else that of the program directory.
std::string journal_path_for(FileSystem& files, std::string_view directory);
// Completes whatever a dead station or a power cut left in the journal, and empties it: for a program that
// is about to copy, restore or replace the files that it may name. `problem`, when given, receives what
// is wrong with the journal, for the message.
DosError settle_journal(Station& station, const std::string& path, std::string* problem = nullptr);
DosError settle_journal(Station& station);
// What is wrong with the journal of the program directory, if it is damaged, foreign or unusable; the journal
// is made whole otherwise.
std::optional<std::string> journal_problem(Station& station);

// A program's body, run once the journals of the program directory and of the directories that its
// arguments name are settled. It refuses to run, with a message that names the journal, when one cannot be.
int settle_journals_then(Station& station, const Arguments& arguments,
                         int (*body)(Station&, const Arguments&));
template <int (*Body)(Station&, const Arguments&)>
int after_settling_journal(Station& station, const Arguments& arguments) {
  return settle_journals_then(station, arguments, Body);
}

}  // namespace qta::server
