#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/file_table.h"

namespace qta {

enum class ReadMode {
  first = 0,
  find = 1,      // the first key that is not less than the text
  next = 2,      // the key after the text and position, which need not exist any more
  at = 4,        // exactly that text and position
  previous = 5,  // the key before the text and position
  last = 6,
};

// A keyed file of the table, with its records as plain bytes. Table gives them their type.
//
// Whatever fails throws FileError, so that no failure passes unseen; finding nothing is not a failure. A key
// text counts with its length: "AB" does not match "AB ".
class KeyedFile : public OpenFile {
 public:
  KeyedFile(Runtime& rt, std::string file_name, std::string file_description,
            int file_mode = open_mode::shared)
      : OpenFile(rt, {std::move(file_name), std::move(file_description), file_mode}) {}

  // Never leaves the key number of `from`.
  std::optional<KeyEntry> rt_keyread(ReadMode read_mode, KeyEntry from = {}) const;
  // The first key that has exactly this text, or that begins with it.
  std::optional<KeyEntry> find_key(std::string_view text, int key_number = 1) const;
  std::optional<KeyEntry> find_prefix(std::string_view prefix, int key_number = 1) const;
  bool empty() const { return !rt_keyread(ReadMode::first); }

  std::string rt_fetch(RecordPosition position) const;

  // The record with this key 1, for a program that has its own message for one that cannot be read.
  struct Reading {
    std::optional<std::string> bytes;
    bool unreadable = false;  // rather than missing
    std::string damage;       // what to tell when the file's own bytes are wrong, else empty
  };
  Reading try_read(std::string_view key_text) const;

  // Bytes behind a shorter text keep their value; a text longer than the record is refused.
  void rt_rewrite(RecordPosition position, std::string_view bytes) const;

  // Stores a record, padded with blanks, and enters its keys. When one of them fails (ST_DUPKEY, say), the
  // record is taken out again.
  RecordPosition rt_addrec(std::string_view bytes, const KeyTexts& keys) const;
  // Removes those of the keys that exist, then frees the record.
  void rt_delrec(RecordPosition position, const KeyTexts& keys) const;

  void rt_addkey(const KeyEntry& key) const;
  // False when there is no such key.
  bool rt_delkeyraw(KeyEntry key) const;
  void rt_freerec(RecordPosition position) const;

  std::size_t rt_reclen() const;
  std::size_t rt_keylen(int key_number) const;
  std::size_t active_records() const;

 private:
  Gate& gate() const { return runtime().gate(); }
  void take_back(RecordPosition position, const KeyTexts& keys) const;
};

}  // namespace qta
