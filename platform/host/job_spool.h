#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host/posix.h"

namespace qta::host {

// The bytes of one print job until it is handed over whole: in a file of the host's temporary directory
// that has no name, so that a report of any length costs no memory and leaves nothing behind.
class JobSpool {
 public:
  // False when the temporary directory takes no more. The bytes are gathered in memory and written a
  // block at a time, since a report comes a line at a time.
  [[nodiscard]] bool append(std::string_view bytes);
  bool empty() const { return size_ == 0 && gathered_.empty(); }
  // Positioned at the first byte, for a child to read; null when the job could not be written whole.
  const Descriptor* rewound();
  // Appends the whole job to the file at once, while no other station's job can: every station locks the
  // file's data for the time of its append.
  [[nodiscard]] bool append_to(const Descriptor& target);
  void clear();

 private:
  bool open();
  bool write_gathered();

  Descriptor file_;
  std::uint64_t size_ = 0;  // written to the file
  std::string gathered_;
};

// Waits, a minute at most, until no other descriptor holds the lock of the file's data, and takes it. A
// file system without locks has nobody to wait for. It ends when the descriptor is closed.
[[nodiscard]] bool hold_for_job(const Descriptor& target);
// The same lock, tried once: false while another descriptor holds it.
[[nodiscard]] bool try_to_hold_for_job(const Descriptor& target);

// The same for a directory, where only a whole-file lock can be had. Stations whose commands run in one
// directory take turns with them.
[[nodiscard]] bool hold_directory(const Descriptor& directory);

}  // namespace qta::host
