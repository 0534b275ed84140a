#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/station.h"
#include "runtime/common_block.h"
#include "runtime/runtime_error.h"

namespace qta {

// A file of the file table.
struct FileEntry {
  std::string name;
  std::string description;  // for messages
  int mode = 0;             // one of open_mode
};

// The files that the program has open through the server.
struct FileTable {
  std::vector<FileEntry> entries;
  std::vector<int> file_handles;  // the server's number for each entry
  std::uint64_t opening = 1;      // changes whenever the set does, which tells a stale handle or lock
};

// The run-time module as one run of one program sees it. Every rt_ routine takes it first:
//
//   frame.h        start, error trap, hand-over block, end
//   file_table.h   opening and creating files;  table.h, plain_table.h  their records
//   screens.h      texts, fields, forms, windows;  list_menu.h, lookup.h, messages.h
//   report.h       destinations and printing
//   disks.h, dates.h, colours.h
class Runtime {
 public:
  explicit Runtime(Station& its_station) : station(its_station) {}
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Each throws RuntimeError while its resident program is absent.
  Gate& gate() const;
  DriverServices& driver() const;

  FileSystem& files() const { return station.files(); }

  Station& station;
  CommonBlock common;
  FileTable file_table;
};

}  // namespace qta
