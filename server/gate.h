#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "server/status.h"

namespace qta {

// The mode bits of a file of the set.
namespace file_mode {
inline constexpr int plain = 0;  // read and written, shared
inline constexpr int exclusive = 1;
inline constexpr int keyed_data = 2;
inline constexpr int index = 4;
inline constexpr int keyed_pair = keyed_data | index;  // names the data file; its index is opened with it
inline constexpr int read_only = 8;
}  // namespace file_mode

// The bits of a key's type.
namespace key_type {
inline constexpr int backward = 1;  // compared from the last byte
inline constexpr int leading_compression = 4;
inline constexpr int trailing_compression = 8;
inline constexpr int compressed = leading_compression | trailing_compression;
}  // namespace key_type

inline constexpr std::size_t most_files_in_set = 29;
inline constexpr std::size_t most_locks_in_list = 29;

// The byte position of a keyed file's record, or the number, from 1, of a plain file's. Never 0.
using RecordPosition = std::uint32_t;

struct SetEntry {
  std::string name;
  int mode = file_mode::plain;
};

struct LockEntry {
  int file = 0;
  RecordPosition first = 0;
  int count = 1;  // records of a keyed file; units of 128 bytes of a plain one
};

struct KeyDescription {
  int text_length = 0;
  int type = key_type::compressed;
  bool duplicates = false;
};

struct FileInfo {
  std::uint32_t record_slots = 0;  // behind the header slot, used or not
  std::uint32_t active_records = 0;
  int record_length = 0;
};

// A key as it travels to and from the key services. The length of the text is part of the key: "AB" and
// "AB " are different keys, and the shorter sorts first. A text comes back as long as it was added.
struct KeyEntry {
  int key_number = 1;
  std::string text;
  RecordPosition position = 0;
};

// Where a full node is divided: in halves, or so that it keeps a seventh, which suits descending keys.
enum class KeySplit { halves, keep_seventh };

// How far the last commit of a change got, when it did not make and write the whole change.
struct CommitOutcome {
  enum class Made {
    all,              // made and written to its files
    nothing,          // nothing of it was made, then or later
    by_next_station,  // made, and written to its files by the next station that takes the journal
  };
  Made made = Made::all;
  DosError error = DosError::none;  // why not all
  char drive = 'C';                 // of the disk that was full
  bool waited_for_station = false;  // another station held the journal all the while
  std::string problem;              // what is wrong with the journal itself, if that is why
};

enum class [[nodiscard]] SemaphoreStatus : int{ok = 0, refused = 1};
inline constexpr int no_semaphore = -1;

// The services of the file and lock server (vector 60h). What is opened through it belongs to the server
// and stays open from one program to the next.
//
// Files are named by their number in the open set. The entries of the set are sorted by name, without
// regard to case, and an entry's number is its place in that order, from 1. A keyed pair is ONE entry with
// ONE number, which serves the record services (on its data file) and the key services (on its index)
// alike. A number outside the set, or of a closed entry, gives ST_NOTOPEN.
//
// Services report through their status. All that is ever thrown is StationExit, when an index is found
// inconsistent.
class Gate {
 public:
  virtual ~Gate() = default;

  // The file set. `numbers` receives the file number of each entry, and `failing_entry` the place in the
  // list, from 1, of the entry that failed, else 0. After a failure nothing is open.
  virtual Status tsv_openset(const std::vector<SetEntry>& entries, std::vector<int>& numbers,
                             int& failing_entry) = 0;
  // Closing syncs what was written. ST_ERROR tells that it may not have reached the disk; the files are
  // closed all the same.
  virtual Status tsv_closeall() = 0;
  virtual Status tsv_close(int file) = 0;
  // Returns once everything written to the file (to both files of a pair) is on the disk.
  virtual Status tsv_sync(int file) = 0;

  // Records. A keyed data file transfers its own record length, which the buffer must at least have, at a
  // position that is a multiple of it. A plain file transfers the whole buffer at (number - 1) * its size.
  virtual Status tsv_read(int file, RecordPosition position, std::span<char> buffer) = 0;
  virtual Status tsv_write(int file, RecordPosition position, std::string_view buffer) = 0;
  // The same for a caller that states the length: when the string has another, `length` receives the
  // string's and the status is ST_BADARG.
  virtual Status tsv_get(int file, RecordPosition position, int& length, std::string& record) = 0;
  virtual Status tsv_put(int file, RecordPosition position, int& length, std::string_view record) = 0;

  // Locks all of the list or none of it; ST_INUSE when another station holds one. Keyed records are tried
  // once, plain ones for two seconds. A lock keeps others from locking a keyed record, not from reading it.
  virtual Status tsv_lock(const std::vector<LockEntry>& entries, int& failing_entry) = 0;
  virtual Status tsv_unlock(const std::vector<LockEntry>& entries, int& failing_entry) = 0;

  // Starts the keyed-file engine. It must come before any keyed file is created or opened, and may be
  // repeated; ST_ERROR when a repeat wants more than 55 files.
  virtual Status tsv_start(int files_wanted) = 0;
  // Makes an empty data file and its index, in place of any of those names, and leaves them closed.
  virtual Status tsv_create(std::string_view name, int record_length, int extend_step,
                            const std::vector<KeyDescription>& keys) = 0;

  // Stores a new record, which must have at least the record length, and leaves it unlocked. Its keys are
  // the caller's to add, and to delete before tsv_delrec, which also releases the record's lock.
  virtual Status tsv_addrec(int file, std::string_view record, RecordPosition& position) = 0;
  virtual Status tsv_addrecmem(int file, std::span<const char> buffer, RecordPosition& position) = 0;
  virtual Status tsv_delrec(int file, RecordPosition position) = 0;

  virtual Status tsv_fileinfo(int file, FileInfo& info) = 0;
  // 0 unless the file has a keyed data file.
  virtual int tsv_reclen(int file) = 0;
  // The longest text of the key number, which is first brought into range; -1 unless the file has an index.
  virtual int tsv_keylen(int file, int key_number) = 0;
  // 0 unless the file has an index.
  virtual int tsv_keycount(int file) = 0;
  // The engine's last error number; -1 after a disk error was answered with Esc.
  virtual int tsv_lasterror() = 0;

  // Key reads. Each replaces `key` with the key it finds, and leaves it alone with ST_NOKEY. A read that
  // runs off the end of its key number GOES ON in the following (backwards: the preceding) key numbers, so
  // look at key.key_number before relying on the key.
  //
  // ST_OK, or ST_OTHERKEY in another key number.
  virtual Status tsv_firstkey(int file, KeyEntry& key) = 0;
  virtual Status tsv_lastkey(int file, KeyEntry& key) = 0;
  // The first key not less than the text: ST_OK when it has that text, else ST_NOMATCH, as also in another
  // key number.
  virtual Status tsv_keyfind(int file, KeyEntry& key) = 0;
  // The same for text and position together.
  virtual Status tsv_keyexact(int file, KeyEntry& key) = 0;
  // The key after or before (text, position), which need not exist: ST_OK for the same text, ST_KEYDIFF for
  // another, ST_OTHERKEY in another key number.
  virtual Status tsv_keynext(int file, KeyEntry& key) = 0;
  virtual Status tsv_keyprev(int file, KeyEntry& key) = 0;
  // The nearest key after or before with another text: ST_OK, or ST_OTHERKEY in another key number.
  virtual Status tsv_keyskip(int file, KeyEntry& key) = 0;
  virtual Status tsv_keyback(int file, KeyEntry& key) = 0;

  // ST_DUPKEY when the key exists; ST_BADARG for position 0, an unknown key number or too long a text.
  virtual Status tsv_addkey(int file, const KeyEntry& key, KeySplit split = KeySplit::halves) = 0;
  // Deletes (text, position); ST_NOMATCH when there is no such key. The key is gone both with ST_OK, which
  // returns the key that follows (in whatever key number), and with ST_NOKEY, when none follows.
  virtual Status tsv_delkey(int file, KeyEntry& key) = 0;

  // A change: every write that the station makes between these calls, to any file of the set or opened
  // through tsv_files(), reaches the disk all or none, whatever happens. Other stations see none of it
  // before the commit, and every lock that it gives up stays held until then. A change must not wait for a
  // key. Changes nest; the outermost commit commits. ST_ERROR from the commit: tsv_last_commit() tells
  // whether nothing of it was made, or it was made and is left for the next station to write.
  virtual Status tsv_begin() = 0;
  virtual Status tsv_commit() = 0;
  virtual void tsv_abort() = 0;
  // After a commit that failed: how far it got.
  virtual CommitOutcome tsv_last_commit() { return {.made = CommitOutcome::Made::nothing}; }
  // The station's files as the server writes them: a file opened here takes part in changes.
  virtual FileSystem& tsv_files() = 0;

  virtual Status tsv_nop() = 0;
  // Always 1.
  virtual int tsv_present() = 0;

  // Semaphore files: holding the file open is holding the semaphore. A missing file is created. A refusal
  // sets the handle to no_semaphore. Handles are small numbers, which any later program may release.
  virtual SemaphoreStatus tsv_semexcl(std::string_view name, int& handle) = 0;
  virtual SemaphoreStatus tsv_semshared(std::string_view name, int& handle) = 0;
  virtual SemaphoreStatus tsv_semclose(int handle) = 0;
};

}  // namespace qta
