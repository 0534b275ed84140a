/*
 * Holds an image file or block device open under an exclusive lock and moves bytes at given
 * offsets. take_hold() settles the descriptor, the write protection and the size once, and later
 * transfers are checked against these before they reach the system. After eject() the descriptor
 * is -1, which those checks report as not_ready.
 */
#include "platform/diskette/image.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qta::diskette {
namespace {

constexpr int lock_tries = 100;
constexpr useconds_t lock_pause = 10'000;
constexpr mode_t write_permissions = S_IWUSR | S_IWGRP | S_IWOTH;

// Waits about one second in all, 100 tries with pauses of 10 milliseconds, for another holder to
// let go.
bool lock_patiently(int descriptor) {
  for (int tries = 0; tries < lock_tries; ++tries) {
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return true;
    ::usleep(lock_pause);
  }
  return false;
}

}  // namespace

Image::Image(std::string path) : path_(std::move(path)) {
  if (take_hold()) return;
  // The destructor does not run when a constructor throws, so the descriptor must be closed here.
  eject();
  throw Fault{DosError::not_ready};
}

bool Image::take_hold() {
  struct stat status {};
  if (::stat(path_.c_str(), &status) != 0) return false;
  is_device_ = S_ISBLK(status.st_mode);
  if (!is_device_ && !S_ISREG(status.st_mode)) return false;

  // The permission bits are the write-protect tab, so they bind the superuser too.
  if ((status.st_mode & write_permissions) != 0) descriptor_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  writable_ = descriptor_ >= 0;
  if (!writable_) descriptor_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor_ < 0 || !lock_patiently(descriptor_)) return false;

  // The size is measured only under the lock, when another holder can no longer be resizing the
  // image. Seeking also works for a block device, for which stat gives no size.
  const off_t end = ::lseek(descriptor_, 0, SEEK_END);
  size_ = static_cast<std::uint64_t>(end);
  return end >= 0;
}

bool Image::still_in_drive() const {
  struct stat held {};
  struct stat named {};
  // Device and inode identify the file: an image renamed over the path is another disk, one
  // rewritten in place is still the same.
  return ::fstat(descriptor_, &held) == 0 && ::stat(path_.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void Image::eject() {
  // Closing the descriptor also gives up the lock.
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
}

void Image::require_writable() const {
  // Tested first, because writable_ keeps its value after eject().
  if (descriptor_ < 0) throw Fault{DosError::not_ready};
  if (!writable_) throw Fault{DosError::write_protected};
}

void Image::require_sectors(std::uint64_t offset, std::size_t length) const {
  if (descriptor_ < 0) throw Fault{DosError::not_ready};
  if (offset + length > size_) throw Fault{DosError::sector_not_found};
}

void Image::take_size(std::uint64_t size) {
  require_writable();
  if (is_device_) return require_sectors(0, size);
  if (::ftruncate(descriptor_, static_cast<off_t>(size)) != 0) throw Fault{DosError::write_fault};
  size_ = size;
}

std::string Image::read(std::uint64_t offset, std::size_t length) const {
  require_sectors(offset, length);
  std::string bytes(length, '\0');
  // A short transfer counts as a fault too, so callers get the full length or an exception.
  if (::pread(descriptor_, bytes.data(), length, static_cast<off_t>(offset)) != static_cast<ssize_t>(length))
    throw Fault{DosError::read_fault};
  return bytes;
}

void Image::write(std::uint64_t offset, std::string_view bytes) {
  require_writable();
  require_sectors(offset, bytes.size());
  if (::pwrite(descriptor_, bytes.data(), bytes.size(), static_cast<off_t>(offset)) !=
      static_cast<ssize_t>(bytes.size()))
    throw Fault{DosError::write_fault};
}

void Image::sync() {
  require_writable();
  if (::fdatasync(descriptor_) != 0) throw Fault{DosError::write_fault};
}

}  // namespace qta::diskette
