/*
 * Wraps host calls so that a failure comes back as an empty result or as a DosError made from
 * errno. Descriptors come from open_descriptor and close themselves, and opens and reads that a
 * signal interrupts are repeated through uninterrupted. Since last_error reads errno, it has to
 * run before another call can change it.
 */
#include "platform/host/posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>

namespace qta::host {

// The number is set to -1 before the host is called, so a second close, or the destructor after
// it, does nothing. EINTR counts as closed: Linux has let go of the number by then, and a retry
// could close a file that has just been given it.
bool Descriptor::close() { return number_ < 0 || ::close(std::exchange(number_, -1)) == 0 || errno == EINTR; }

Descriptor open_descriptor(const std::string& path, int flags) {
  // The mode counts when the flags ask for a file to be created. Under a umask of 022, 0666
  // becomes 0644.
  constexpr mode_t as_the_umask_allows = 0666;
  return Descriptor(uninterrupted(
      [&] { return ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, as_the_umask_allows); }));
}

std::optional<std::string> read_whole_file(const std::string& path) {
  const Descriptor file = open_descriptor(path, O_RDONLY);
  if (!file) return std::nullopt;
  std::string content;
  std::array<char, 4096> piece{};
  // A count of 0 is what ends the loop, not the file's size, because files under /proc commonly
  // report a size of 0.
  for (;;) {
    const ssize_t count = uninterrupted([&] { return ::read(file.number(), piece.data(), piece.size()); });
    if (count < 0) return std::nullopt;
    if (count == 0) return content;
    content.append(piece.data(), static_cast<std::size_t>(count));
  }
}

DosError last_error() {
  switch (errno) {
    case ENOENT: return DosError::file_not_found;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return DosError::path_not_found;
    case EMFILE:
    case ENFILE: return DosError::too_many_open_files;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENOTEMPTY:
    case EBUSY:
    case EBADF: return DosError::access_denied;
    // A network file system's handle that no longer works, as one whose server forgot its locks.
    case EBADFD: return DosError::invalid_handle;
    case ETXTBSY: return DosError::sharing_violation;
    case EEXIST: return DosError::file_exists;
    case ENOMEM: return DosError::not_enough_memory;
    case ENOEXEC: return DosError::bad_format;
    case EXDEV: return DosError::not_same_device;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return DosError::disk_full;
    case EINVAL:
    case EOVERFLOW: return DosError::invalid_parameter;
    case ENOLCK:
    case ENOSYS:
    case ENOTSUP: return DosError::invalid_function;
    case EROFS: return DosError::write_protected;
    case ENOMEDIUM:
    case ENODEV:
    case ENXIO:
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case ETIMEDOUT: return DosError::not_ready;
    default: return DosError::general_failure;
  }
}

std::optional<FileStatus> status_of(const std::string& path) {
  FileStatus status{};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return status;
}

bool is_directory(const std::string& path) {
  const auto status = status_of(path);
  return status && S_ISDIR(status->st_mode);
}

bool is_regular_file(const std::string& path) {
  const auto status = status_of(path);
  return status && S_ISREG(status->st_mode);
}

bool same_inode(const FileStatus& first, const FileStatus& second) {
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::optional<std::string> real_path(const std::string& path) {
  std::array<char, PATH_MAX> buffer{};
  if (::realpath(path.c_str(), buffer.data()) == nullptr) return std::nullopt;
  return buffer.data();
}

// Works on the text alone: "/a/b" gives "/a", "/a" gives "/", and "a" gives ".".
std::string parent_directory(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

DosError sync_directory(const std::string& path) {
  const Descriptor directory = open_descriptor(path, O_RDONLY | O_DIRECTORY);
  if (!directory) return last_error();
  // Some network file systems cannot sync a directory, because they change it on the server at once.
  return ::fsync(directory.number()) == 0 || errno == EINVAL ? DosError::none : last_error();
}

}  // namespace qta::host
