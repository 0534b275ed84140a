#pragma once

namespace qta {

// The engine's error numbers. Programs show them, so the values are fixed.
enum class KeyedError : int {
  KE_ESCAPED = -1,  // a disk error was answered with Esc
  KE_OK = 0,
  KE_KEYEXISTS = 2,
  KE_KEYPOS = 3,  // the key belongs to another record
  KE_NOKEY = 4,
  KE_NOMEM = 10,
  KE_BADINIT = 11,
  KE_OPEN = 12,
  KE_FILETYPE = 13,
  KE_INUPDATE = 14,
  KE_DAMAGED = 15,
  KE_IDXCREATE = 16,
  KE_DATCREATE = 17,
  KE_IDXEXISTS = 18,
  KE_DATEXISTS = 19,
  KE_KEYTOOLONG = 20,  // fewer than three keys would fit into a node
  KE_RECLEN = 21,
  KE_FILENO = 22,
  KE_MEMBER = 23,
  KE_CLOSE = 24,
  KE_NOTOPEN = 26,
  KE_ZEROPOS = 28,  // a key for position 0
  KE_ZEROREC = 29,  // the position is not that of a record
  KE_PASTEND = 30,
  KE_NOTFREE = 31,  // the free chain leads to something that is not a free record
  KE_FREED = 32,    // the record is free already
  KE_NULLBUF = 33,
  KE_LOOP = 34,  // sibling pointers do not lead where they must
  KE_SEEK = 35,
  KE_READ = 36,
  KE_WRITE = 37,
  KE_REOPEN = 38,
  KE_FULL = 39,  // the file would pass 4 GB
  KE_NODESIZE = 40,
  KE_UNLOCKREC = 41,
  KE_LOCKREC = 42,
  KE_STAMP = 43,
  KE_KEYLEN = 45,
  KE_INUSE = 46,  // the file number is taken
  KE_FILEKIND = 48,
  KE_COMMIT = 49,
  KE_LOCKNODE = 50,
  KE_UNLOCKNODE = 51,
  KE_KEYTYPE = 52,
  KE_STARTED = 125,
};

using enum KeyedError;

constexpr bool failed(KeyedError error) { return error != KE_OK; }

// What opening finds wrong with the bytes of the file itself: a header that is no header of this engine's,
// or one that the file is too short to hold.
constexpr bool shows_damage(KeyedError error) {
  switch (error) {
    case KE_FILETYPE:
    case KE_INUPDATE:
    case KE_DAMAGED:
    case KE_MEMBER:
    case KE_KEYLEN:
    case KE_KEYTYPE:
    case KE_NODESIZE:
    case KE_STAMP:
    case KE_READ: return true;
    default: return false;
  }
}
// What an operation on an open file finds wrong with its bytes: the file is shorter than its headers say,
// or a node or key leads to where no node or record can be.
constexpr bool found_damage(KeyedError error) {
  switch (error) {
    case KE_DAMAGED:
    case KE_PASTEND:
    case KE_NOTFREE:
    case KE_LOOP: return true;
    default: return false;
  }
}
constexpr int error_number(KeyedError error) { return static_cast<int>(error); }

// The inconsistencies after which an index cannot be trusted with another operation.
enum class Fatal : int {
  keys_out_of_order = 207,
  negative_key_count = 211,
  search_found_no_entry = 214,
  search_reached_node_0 = 215,
  add_found_no_entry = 218,
  add_reached_node_0 = 219,
  delete_found_no_entry = 220,
  delete_reached_node_0 = 221,
  node_of_other_member = 231,
  entry_outside_node = 232,
  counts_exceed_key = 233,
  no_place_for_entry = 235,
  no_node_at_position = 237,
  tree_too_deep = 240,
};

// Ends the station, by way of StationExit, with the number on standard error and exit code 1.
[[noreturn]] void kffatal(Fatal number);

namespace keyed {

// Abandons an operation. It never leaves the engine, whose entry points turn it into their error number.
struct Failure {
  KeyedError error;
};

inline void require(bool condition, KeyedError otherwise) {
  if (!condition) throw Failure{otherwise};
}

}  // namespace keyed
}  // namespace qta
