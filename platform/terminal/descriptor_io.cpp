/*
 * Moves bytes to and from raw descriptors, finishing partial writes and waiting for room when a
 * descriptor is non-blocking.
 */
#include "platform/terminal/descriptor_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace qta {

void write_all(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written >= 0) {
      bytes.remove_prefix(written);
    } else if (errno == EAGAIN) {
      pollfd room{descriptor, POLLOUT, 0};
      poll(&room, 1, -1);
    } else if (errno != EINTR) {
      return;
    }
  }
}

bool read_byte(int descriptor, std::string& bytes) {
  char byte = 0;
  const ssize_t count = ::read(descriptor, &byte, 1);
  if (count < 0) return errno == EINTR || errno == EAGAIN;
  // At the end of input count is 0, so this appends nothing and the result is false.
  bytes.append(count, byte);
  return count > 0;
}

}  // namespace qta
