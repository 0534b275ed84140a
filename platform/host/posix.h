#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "platform/dos_error.h"

// Small conveniences over the host's system calls.

namespace qta::host {

// Owns a file descriptor.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int number) : number_(number) {}
  Descriptor(Descriptor&& other) noexcept : number_(std::exchange(other.number_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(number_, other.number_);
    return *this;
  }
  ~Descriptor() { close(); }

  explicit operator bool() const { return number_ >= 0; }
  int number() const { return number_; }
  // False, with errno set, when the host reports a late write error.
  bool close();

 private:
  int number_ = -1;
};

// Repeats a system call that a signal cut short.
template <class Call>
auto uninterrupted(Call call) {
  auto result = call();
  while (result == -1 && errno == EINTR) result = call();
  return result;
}

// Never waits for a device or a pipe, and is not inherited by child processes. Sets errno on failure.
Descriptor open_descriptor(const std::string& path, int flags);

// All of a small file of the host, such as one under /proc; nothing, with errno set, when it cannot be read
// to its end.
std::optional<std::string> read_whole_file(const std::string& path);

// The DOS error for errno.
DosError last_error();
// For a system call that returns 0 or sets errno.
inline DosError outcome_of(int result) { return result == 0 ? DosError::none : last_error(); }

using FileStatus = struct stat;
// Links are followed.
std::optional<FileStatus> status_of(const std::string& path);
bool is_directory(const std::string& path);
bool is_regular_file(const std::string& path);
bool same_inode(const FileStatus& first, const FileStatus& second);

// Absolute and free of links; nothing when the path does not exist.
std::optional<std::string> real_path(const std::string& path);
std::string parent_directory(const std::string& path);
DosError sync_directory(const std::string& path);

}  // namespace qta::host
