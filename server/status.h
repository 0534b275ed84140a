#pragma once

namespace qta {

// What a service of the gate answers. Programs show these numbers and store them, so the values are fixed.
enum class [[nodiscard]] Status : int{
    ST_OK = 0,
    ST_NOFILE = 2,       // a file of the set does not exist
    ST_INUSE = 5,        // a file exists but cannot be opened, or a lock is refused
    ST_KEYDIFF = 101,    // the next or previous key has another text
    ST_OTHERKEY = 102,   // the read went on in another key number
    ST_NOKEY = 103,      // no key found
    ST_NOMATCH = 105,    // no exact match; the next greater key is returned
    ST_NOTOPEN = 110,    // bad file number, or the file is closed or of another kind
    ST_WRONGKIND = 112,  // a file of the set is not of the kind that its mode says
    ST_BADARG = 120,     // bad length, record number, position or list
    ST_NOREC = 121,      // no data record could be allocated
    ST_DUPKEY = 125,     // the key exists already
    ST_LOCKED = 126,     // the region is locked by another station, or a read or write failed
    ST_SETOPEN = 128,    // a file set is open already
    ST_ERROR = 255,      // anything else, and every service in which a disk error was answered with Esc
};

using enum Status;

constexpr bool failed(Status status) { return status != ST_OK; }
constexpr int status_number(Status status) { return static_cast<int>(status); }

}  // namespace qta
