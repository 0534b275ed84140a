/*
 * Turns each lock, release and check of a byte range into one fcntl call that does not wait. The
 * locks belong to the open file behind the descriptor, so two handles of one process conflict like
 * two stations.
 */
#include "platform/host/host_locks.h"

#include <fcntl.h>

#include "platform/host/posix.h"

namespace qta::host {
namespace {

using LockRequest = struct flock;

LockRequest request_for(short type, ByteRange range) {
  // The fields not named become zero, and the host refuses these lock commands unless l_pid is
  // zero.
  return {.l_type = type,
          .l_whence = SEEK_SET,
          .l_start = static_cast<off_t>(range.start),
          .l_len = static_cast<off_t>(range.length)};
}

DosError set_lock(int descriptor, short type, ByteRange range) {
  LockRequest request = request_for(type, range);
  if (uninterrupted([&] { return ::fcntl(descriptor, F_OFD_SETLK, &request); }) == 0) return DosError::none;
  return errno == EAGAIN || errno == EACCES ? DosError::lock_violation : last_error();
}

}  // namespace

DosError lock_shared(int descriptor, ByteRange range) { return set_lock(descriptor, F_RDLCK, range); }
DosError lock_exclusive(int descriptor, ByteRange range) { return set_lock(descriptor, F_WRLCK, range); }
DosError release(int descriptor, ByteRange range) { return set_lock(descriptor, F_UNLCK, range); }

DosError check_unlocked(int descriptor, ByteRange range) {
  // Probing for an exclusive lock finds shared marks of other descriptors too, and takes nothing.
  LockRequest request = request_for(F_WRLCK, range);
  if (uninterrupted([&] { return ::fcntl(descriptor, F_OFD_GETLK, &request); }) != 0) return last_error();
  return request.l_type == F_UNLCK ? DosError::none : DosError::lock_violation;
}

}  // namespace qta::host
