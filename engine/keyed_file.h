#pragma once

#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/errors.h"
#include "engine/file_header.h"
#include "platform/file.h"

namespace qta::keyed {

// The way in which the engine's open mode opens a file.
OpenMode dos_mode(int mode);

// What data and index files have in common: the handle, the headers, the lock bytes and growth at the end.
// Failures are thrown as Failure.
//
// On a shared file every write takes the latch. A reader must either hold the lock of what it reads, which
// keeps writers away, or a ReadLatch. A file that others cannot write is spared the latch and the
// re-reading of its headers; one that they cannot open, the locks as well.
class KeyedFile {
 public:
  // Reads and checks the headers of an existing file.
  KeyedFile(FileHandle handle, Clock& clock, int mode, int largest_node_size);
  // Lays out an empty file. The headers of additional members stay blank until they are written.
  KeyedFile(FileHandle handle, Clock& clock, int mode, const KeyedFileHeader& header);

  int mode() const { return mode_; }
  bool shared() const { return (mode_ & open_mode::shared) != 0; }
  KeyedFileType type() const { return type_; }
  // The record length or the node size.
  FilePosition item_size() const { return item_size_; }
  int member_count() const { return static_cast<int>(headers_.size()); }

  // As last read or written.
  const KeyedFileHeader& header(int member = 0) const { return headers_[member]; }
  void refresh_headers();
  // From the disk, whoever else may write the file.
  void reread_headers();
  void write_header(const KeyedFileHeader& header, int member = 0);

  void read(FilePosition position, std::span<char> buffer);
  void write(FilePosition position, std::string_view bytes);

  // Stores a record or node behind the last one and enters it in `header`, which the caller, who holds the
  // header lock, then writes. Until then the file is as it was, so a full disk harms nothing.
  FilePosition append(KeyedFileHeader& header, std::string_view item);

  // The lock of the record or node at a position; position 0 stands for the headers. A data record is
  // tried once, anything else for some seconds. Taking a lock that is held already returns false.
  bool lock(FilePosition position);
  // The same, tried only once: `taken` is false, and nothing is held, where another handle holds the lock.
  bool try_lock(FilePosition position, bool& taken);
  [[nodiscard]] KeyedError unlock(FilePosition position);
  bool holds_locks() const { return !locks_.empty(); }
  bool holds_lock(FilePosition position) const { return locks_.contains(position); }

  void sync();
  // Gives up the handle, even when it fails. Nothing but reopen() may follow.
  void close();
  bool has_handle() const { return handle_ != nullptr; }
  void reopen(FileHandle handle);

 private:
  friend class ReadLatch;

  bool others_may_open() const { return (mode_ & (open_mode::shared | open_mode::read_only)) != 0; }
  std::uint64_t lock_byte(FilePosition position) const;
  void read_headers();
  void record_open_mode();
  void check_length(const KeyedFileHeader& header);
  bool extend_ahead(FilePosition position, std::string_view item, std::uint64_t physical_end);
  bool write_behind_end(FilePosition position, std::string_view bytes);

  FileHandle handle_;
  Clock& clock_;
  int mode_;
  std::vector<KeyedFileHeader> headers_;
  KeyedFileType type_ = KeyedFileType::fixed_data;
  FilePosition item_size_ = 1;
  std::unordered_set<FilePosition> locks_;
  bool length_checked_ = false;
};

// While it lives, no write of another station is half done.
class ReadLatch {
 public:
  explicit ReadLatch(KeyedFile& file);

 private:
  std::optional<Latch> latch_;
};

// Holds the lock of a record or node, or of the headers, for a scope.
class ItemLock {
 public:
  ItemLock(KeyedFile& file, FilePosition position);
  // Tries the lock once, where waiting for it would serve nothing: taken() tells whether it is held.
  struct TryOnce {};
  ItemLock(KeyedFile& file, FilePosition position, TryOnce);
  ~ItemLock();
  bool taken() const { return taken_; }
  ItemLock(const ItemLock&) = delete;
  ItemLock& operator=(const ItemLock&) = delete;

  // Takes the other lock before it lets go of this one.
  void move_to(FilePosition position);
  // Leaves the lock in place beyond the scope.
  void keep() { owned_ = false; }

 private:
  void release();

  KeyedFile& file_;
  FilePosition position_;
  bool owned_;
  bool taken_ = true;
};

// The header lock, with the headers freshly read under it.
class HeaderLock : ItemLock {
 public:
  explicit HeaderLock(KeyedFile& file) : ItemLock(file, 0) { file.refresh_headers(); }
};

}  // namespace qta::keyed
