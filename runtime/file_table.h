#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/keyed_layout.h"
#include "runtime/runtime.h"
#include "server/gate.h"

namespace qta {

namespace open_mode {
inline constexpr int plain_shared = file_mode::plain;                    //  0
inline constexpr int plain_exclusive = file_mode::exclusive;             //  1
inline constexpr int shared = file_mode::keyed_pair;                     //  6
inline constexpr int exclusive = shared | file_mode::exclusive;          //  7
inline constexpr int shared_read = shared | file_mode::read_only;        // 14
inline constexpr int exclusive_read = exclusive | file_mode::read_only;  // 15
}  // namespace open_mode

struct OpenFailure {
  Status status = ST_ERROR;
  std::size_t slot = 0;  // the file's place in the list, from 1
  FileEntry file;
  // The file is there, but its own bytes are wrong.
  bool damaged = false;

  bool in_use() const { return status == ST_INUSE; }
  // The description followed by txt_in_use, txt_damaged, or the words for a file that is missing.
  std::string text(std::string_view not_found = txt_not_found) const;
};

// Closes whatever is open and opens these files: all of them, or none. Tables may stand in the list.
[[nodiscard]] std::optional<OpenFailure> rt_openfiles(Runtime& rt, const std::vector<FileEntry>& files);

// Closing syncs what was written and frees all record locks. Throws FileError when the sync failed.
void rt_closeall(Runtime& rt);

// Makes an empty keyed file with its index, in place of any of that name, and leaves it closed.
Status rt_create(Runtime& rt, const std::string& name, const KeyedLayout& layout);

// Whether the file server answers, so that the data may be shared.
bool rt_netmode(Runtime& rt);

// "GL01MST.K01" for "GL01MST.D01".
std::string index_name_of(std::string data_file_name);

// A file of the table, known by its name. It is a cheap value that holds nothing open: it works whenever a
// file of that name is in the open set, however often that was closed and opened again, and throws
// FileError otherwise.
class OpenFile : public FileEntry {
 public:
  OpenFile(Runtime& rt, FileEntry entry) : FileEntry(std::move(entry)), rt_(&rt) {}

  bool is_open() const;
  // Returns once all that was written is on the disk.
  void sync() const;

  Runtime& runtime() const { return *rt_; }
  // The server's number for the file, for calls to the gate.
  int handle() const;
  // Throws the FileError for a status other than ST_OK; `action` completes "Cannot ... NAME".
  void check(Status status, const char* action) const;

 private:
  Runtime* rt_;
  mutable std::uint64_t opening_ = 0;
  mutable int handle_ = 0;
};

// Holds a record against other stations until it is destroyed or the files are closed.
class RecordLock {
 public:
  RecordLock() = default;
  RecordLock(RecordLock&& other) noexcept;
  RecordLock& operator=(RecordLock&& other) noexcept;
  ~RecordLock() { rt_unlockrec(); }

  explicit operator bool() const { return rt_ && rt_->file_table.opening == opening_; }
  void rt_unlockrec() noexcept;

 private:
  friend RecordLock rt_lockrec(const OpenFile& file, RecordPosition position);

  Runtime* rt_ = nullptr;
  std::uint64_t opening_ = 0;
  LockEntry entry_;
};

// The lock tests false when another station holds the record. Read the record after locking it.
[[nodiscard]] RecordLock rt_lockrec(const OpenFile& file, RecordPosition position);

}  // namespace qta
