#pragma once

#include <functional>

#include "platform/station.h"

namespace qta::addon {

// Result codes. Users see them as code 2 of an internal error, so the values are fixed.
inline constexpr int RC_SHORTREAD = -2;
inline constexpr int RC_WRITEFAIL = -3;
inline constexpr int RC_NOOPEN = -4;
inline constexpr int RC_NOCREATE = -5;
inline constexpr int RC_NOMEM = -10;     // also a table that is full, or a list that cannot be made
inline constexpr int RC_NOTFOUND = -16;  // also a lock that is not granted

// Where it happened: code 1 of an internal error.
inline constexpr int IE_NOMEM = -10;
inline constexpr int IE_PROCFIND = 3;
inline constexpr int IE_DDIO = 7;
inline constexpr int IE_DDTYPE = 8;  // code 2 is the type letter
inline constexpr int IE_REBUILD = 100;
inline constexpr int IE_IMPFIND = 301;
inline constexpr int IE_CFGFILE = 302;
inline constexpr int IE_KWDFILE = 303;
inline constexpr int IE_DROPDEF = 304;
inline constexpr int IE_TERMCHECK = 601;
inline constexpr int IE_PORTSTART = 700;
inline constexpr int IE_PROCSFILE = 701;
inline constexpr int IE_PROCCOPY = 703;
inline constexpr int IE_PROCLOST = 704;
inline constexpr int IE_DDFILES = 801;
inline constexpr int IE_DDLIST = 804;
inline constexpr int IE_DDFIND = 807;
inline constexpr int IE_DDDELETE = 813;
inline constexpr int IE_DDWORK = 816;
inline constexpr int IE_REORG = 817;
inline constexpr int IE_SCREEN = 900;
inline constexpr int IE_SCRINDEX = 901;
inline constexpr int IE_SCRDATA = 902;
inline constexpr int IE_SCRNUM = 903;  // code 2 is the screen number

// Thrown on a condition that a program cannot go on from. Files are closed and work files
// deleted as it unwinds; the program's frame then reports it.
struct InternalError {
  int module = 0;
  int code = 0;

  bool operator==(const InternalError&) const = default;
};

[[noreturn]] void interror(int module, int code);

// Each program words the report in its own way.
enum class ReportForm { worksheet_import, configuration, port };

// Runs a program's body and returns its exit code, or reports its internal error and returns the
// exit code for that. The report goes to the error output, where it outlasts the program's screen.
int run_reporting_errors(Station& station, ReportForm form, const std::function<int()>& body);

}  // namespace qta::addon
