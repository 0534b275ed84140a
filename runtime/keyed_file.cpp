/*
 * Reads and changes the records of a keyed file through the server, which keeps records by
 * position and finds positions by key. Lookups go through one key read that turns "nothing there"
 * into an empty answer, while real failures are thrown. A new record is written before its keys,
 * because they need its position; deletion runs the other way, so that no key is left pointing at
 * a freed record.
 */
#include "runtime/keyed_file.h"

namespace qta {
namespace {

Status read_key(Gate& gate, int handle, ReadMode read_mode, KeyEntry& key) {
  switch (read_mode) {
    case ReadMode::first: return gate.tsv_firstkey(handle, key);
    case ReadMode::find: return gate.tsv_keyfind(handle, key);
    case ReadMode::next: return gate.tsv_keynext(handle, key);
    case ReadMode::at: return gate.tsv_keyexact(handle, key);
    case ReadMode::previous: return gate.tsv_keyprev(handle, key);
    case ReadMode::last: return gate.tsv_lastkey(handle, key);
  }
  return ST_BADARG;
}

template <class Action>
void for_each_key(const KeyTexts& keys, RecordPosition position, Action action) {
  for (std::size_t place = 0; place < keys.size(); ++place) {
    // Key numbers start at 1 and an empty text makes no key: "A", "", "B" gives keys 1 and 3.
    if (!keys[place].empty()) action(KeyEntry{static_cast<int>(place) + 1, keys[place], position});
  }
}

}  // namespace

std::optional<KeyEntry> KeyedFile::rt_keyread(ReadMode read_mode, KeyEntry key) const {
  const int key_number = key.key_number;
  const Status status = read_key(gate(), handle(), read_mode, key);
  if (status == ST_NOKEY || status == ST_OTHERKEY) return std::nullopt;
  if (status != ST_KEYDIFF && status != ST_NOMATCH) check(status, "read the index of");
  // A read that ends under another key number has left the index asked for. Two statuses pass the
  // check above as inexact answers, which an exact read must still refuse.
  if (key.key_number != key_number || (read_mode == ReadMode::at && status != ST_OK)) return std::nullopt;
  return key;
}

std::optional<KeyEntry> KeyedFile::find_key(std::string_view text, int key_number) const {
  std::optional<KeyEntry> key = rt_keyread(ReadMode::find, {key_number, std::string(text)});
  // The find may stop at a different key, so the text is compared here.
  return key && key->text == text ? key : std::nullopt;
}

std::optional<KeyEntry> KeyedFile::find_prefix(std::string_view prefix, int key_number) const {
  // The server pads with blanks, which would pass over keys that go on with a lower byte.
  std::string lowest(prefix);
  // With a key length of 6, "AB" becomes "AB" and four zero bytes, the lowest key that can begin
  // with it. A prefix longer than the key is not cut.
  lowest.resize(std::max(prefix.size(), rt_keylen(key_number)), '\0');
  std::optional<KeyEntry> key = rt_keyread(ReadMode::find, {key_number, lowest});
  return key && key->text.starts_with(prefix) ? key : std::nullopt;
}

std::string KeyedFile::rt_fetch(RecordPosition position) const {
  std::string bytes(rt_reclen(), ' ');
  check(gate().tsv_read(handle(), position, bytes), "read");
  return bytes;
}

KeyedFile::Reading KeyedFile::try_read(std::string_view key_text) const {
  try {
    const std::optional<KeyEntry> key = find_key(key_text);
    return key ? Reading{rt_fetch(key->position)} : Reading{};
  } catch (const FileError& error) {
    // A failed read is kept apart from a key that is not there, and the text is filled only for
    // damage.
    return {.unreadable = true, .damage = error.damaged() ? error.what() : ""};
  }
}

void KeyedFile::rt_rewrite(RecordPosition position, std::string_view bytes) const {
  const std::size_t length = rt_reclen();
  if (bytes.size() > length) check(ST_BADARG, "fit a record into");
  // Shorter bytes replace only the start of the record: 100 bytes for a record of 128 keep its
  // last 28. The second call has the full length and writes.
  if (bytes.size() < length) return rt_rewrite(position, rt_fetch(position).replace(0, bytes.size(), bytes));
  check(gate().tsv_write(handle(), position, bytes), "write");
}

RecordPosition KeyedFile::rt_addrec(std::string_view bytes, const KeyTexts& keys) const {
  const std::size_t length = rt_reclen();
  if (bytes.size() > length) check(ST_BADARG, "fit a record into");
  RecordPosition position = 0;
  check(gate().tsv_addrec(handle(), padded(bytes, length), position), "add a record to");
  try {
    for_each_key(keys, position, [this](const KeyEntry& key) { rt_addkey(key); });
  } catch (const FileError&) {
    // All the keys are passed, including those not yet added, and the first error is the one
    // thrown on.
    take_back(position, keys);
    throw;
  }
  return position;
}

void KeyedFile::take_back(RecordPosition position, const KeyTexts& keys) const {
  try {
    rt_delrec(position, keys);
  } catch (const FileError&) {
    // The record stays allocated, so a key that is left over still points at its own record.
  }
}

void KeyedFile::rt_delrec(RecordPosition position, const KeyTexts& keys) const {
  // A key that is not found does not stop the deletion, but an error does, before the record is
  // freed.
  for_each_key(keys, position, [this](const KeyEntry& key) { rt_delkeyraw(key); });
  rt_freerec(position);
}

void KeyedFile::rt_addkey(const KeyEntry& key) const {
  check(gate().tsv_addkey(handle(), key), "add a key to");
}

bool KeyedFile::rt_delkeyraw(KeyEntry key) const {
  const Status status = gate().tsv_delkey(handle(), key);
  if (status == ST_NOMATCH) return false;
  if (status != ST_NOKEY) check(status, "remove a key from");
  return true;
}

void KeyedFile::rt_freerec(RecordPosition position) const {
  check(gate().tsv_delrec(handle(), position), "free a record of");
}

std::size_t KeyedFile::rt_reclen() const { return gate().tsv_reclen(handle()); }

std::size_t KeyedFile::rt_keylen(int key_number) const {
  // A negative answer becomes 0, as it would turn into a huge length when made unsigned.
  return std::max(gate().tsv_keylen(handle(), key_number), 0);
}

std::size_t KeyedFile::active_records() const {
  FileInfo info;
  check(gate().tsv_fileinfo(handle(), info), "read");
  return info.active_records;
}

}  // namespace qta
