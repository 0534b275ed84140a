#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/errors.h"
#include "engine/file_table.h"

namespace qta {

enum class RecordLockAction { unlock = 0, lock = 1 };

// The keyed-file engine of one station. Files are named by numbers that the caller chooses; an index takes
// one number for each member, counting on from the one it was opened under.
//
// Every operation sets last_error(). Those that return a position or a count return 0 when they fail, and
// a search also when it finds nothing, which is no error. An inconsistent index ends the station (kffatal).
// Every change is written at once, but only kfsync and kfclose wait for the disk.
class KeyedFileEngine {
 public:
  KeyedFileEngine(FileSystem& files, Clock& clock) : table_(files, clock) {}

  // Comes first. Nodes have `node_pages` * 128 bytes; `buffers` must allow for the three nodes of a split.
  [[nodiscard]] KeyedError kfinit(int buffers, int file_slots, int node_pages);
  int file_slots() const { return table_.size(); }

  KeyedError last_error() const { return last_error_; }
  void set_last_error(KeyedError error) { last_error_ = error; }

  // Modes are made of the open_mode bits. A created file is left open. Each additional member of a new index
  // must be defined with kfcreatemem, members being numbered from 1.
  [[nodiscard]] KeyedError kfcreatedat(int file, std::string_view name, int record_length, int extend_step,
                                       int mode);
  [[nodiscard]] KeyedError kfcreateidx(int file, std::string_view name, const KeyDefinition& key,
                                       int additional_members, int extend_step, int mode);
  [[nodiscard]] KeyedError kfcreatemem(int host_file, const KeyDefinition& key, int member);
  [[nodiscard]] KeyedError kfopen(int file, std::string_view name, int mode);
  [[nodiscard]] KeyedError kfsync(int file);
  // The number is free afterwards even with KE_CLOSE.
  [[nodiscard]] KeyedError kfclose(int file);
  // Reads again what the engine remembers of its open files, after writes that were held back were dropped.
  [[nodiscard]] KeyedError kfforget();
  // The header of a file or member as it is now.
  [[nodiscard]] KeyedError kfheader(int file, KeyedFileHeader& header);
  // The same as last seen, which is good for what never changes. The file must be open.
  const KeyedFileHeader& known_header(int file);

  // A new record is locked until the caller unlocks or deletes it. Buffers hold at least a record.
  FilePosition kfnewrec(int file);
  // Allocates, writes and unlocks in one step, or allocates nothing.
  FilePosition kfaddrec(int file, std::string_view buffer);
  [[nodiscard]] KeyedError kfdelrec(int file, FilePosition position);
  [[nodiscard]] KeyedError kfreadrec(int file, FilePosition position, std::span<char> buffer);
  [[nodiscard]] KeyedError kfwriterec(int file, FilePosition position, std::string_view buffer);
  std::uint32_t kfactive(int file);
  // A record is tried once; position 0, the header, for some seconds. Locking a record that this station
  // holds already succeeds and changes nothing.
  [[nodiscard]] KeyedError kflockrec(int file, RecordLockAction action, FilePosition position);
  // Whether this station holds the lock of the record. Leaves last_error() alone.
  bool holds_record_lock(int file, FilePosition position);

  // Searches return the record's position, and in `found` the whole stored key, or else an empty text.
  // A key that is shorter than the member's is filled up with zero bytes; a longer one is cut.
  FilePosition kfkeyeq(int member, std::string_view key);
  FilePosition kfkeyge(int member, std::string_view key, std::string& found);
  FilePosition kfkeygt(int member, std::string_view key, std::string& found);
  FilePosition kfkeylt(int member, std::string_view key, std::string& found);
  FilePosition kfkeyfirst(int member, std::string& found);
  FilePosition kfkeylast(int member, std::string& found);
  // From the key last found in the member, or last sought with kfkeyeq. After any other search that found
  // nothing there is no such key, and these find nothing either.
  FilePosition kfkeynext(int member, std::string& found);
  FilePosition kfkeyprev(int member, std::string& found);

  // Where the member allows duplicates, these put the position into the key's last four bytes themselves.
  [[nodiscard]] KeyedError kfaddkey(int member, std::string_view key, FilePosition position,
                                    SplitRule rule = SplitRule::halves);
  [[nodiscard]] KeyedError kfdelkey(int member, std::string_view key, FilePosition position);

 private:
  template <class Operation>
  KeyedError attempt(Operation operation);
  template <class Search>
  FilePosition search(int member, std::string& found, Search run);
  keyed::KeyedFile& data_file(int file);
  keyed::FileControl& index_member(int member);

  keyed::FileTable table_;
  int node_size_ = 0;  // 0 until the engine is started
  KeyedError last_error_ = KE_OK;
};

}  // namespace qta
