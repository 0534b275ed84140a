#include "platform/host/doorway.h"

#include "platform/host/host_clock.h"
#include "platform/host/host_locks.h"

namespace qta::host {
namespace {

constexpr int patience_milliseconds = 10'000;
constexpr int most_replacements = 100;
constexpr int longest_stagger_microseconds = 97;

DosError as_sharing_error(DosError error) {
  return error == DosError::lock_violation ? DosError::sharing_violation : error;
}

// Whoever sets the mark and then sees no other is alone. Two who see each other both step back.
DosError wait_until_alone(int descriptor) {
  HostClock clock;
  for (Backoff backoff(clock, patience_milliseconds);;) {
    DosError error = lock_shared(descriptor, reserved::doorway);
    if (!failed(error)) error = check_unlocked(descriptor, reserved::doorway);
    if (error != DosError::lock_violation) return error;
    release_quietly(descriptor, reserved::doorway);
    if (!backoff.pause()) return DosError::sharing_violation;
    clock.sleep(clock.microseconds() % longest_stagger_microseconds);
  }
}

// A mark that a mode may set, and the mark of others that it then cannot live with.
struct Claim {
  bool made;
  ByteRange mark;
  ByteRange opposed_by;
};

}  // namespace

DosResult<Doorway> Doorway::enter(const std::string& path, int flags) {
  // The file may be removed or replaced while we wait; the path is then tried afresh.
  for (int attempt = 0; attempt < most_replacements; ++attempt) {
    Descriptor file = open_descriptor(path, flags);
    if (!file) return last_error();
    Doorway doorway(std::move(file));
    if (::fstat(doorway.descriptor(), &doorway.status_) != 0) return last_error();
    if (!S_ISREG(doorway.status_.st_mode)) return DosError::access_denied;
    if (const DosError error = wait_until_alone(doorway.descriptor()); failed(error)) return error;
    const auto named = status_of(path);
    if (named && same_inode(*named, doorway.status_)) return doorway;
  }
  return DosError::sharing_violation;
}

Doorway::~Doorway() {
  if (file_) release_quietly(descriptor(), reserved::everything);
}

DosError Doorway::check_unused() const {
  return as_sharing_error(check_unlocked(descriptor(), reserved::reads));
}

DosResult<Descriptor> Doorway::pass(OpenMode mode) {
  const Claim claims[] = {
      {true, reserved::reads, reserved::denies_reading},
      {mode.access == Access::read_write, reserved::writes, reserved::denies_writing},
      {mode.sharing != Sharing::deny_none, reserved::denies_writing, reserved::writes},
      {mode.sharing == Sharing::deny_all, reserved::denies_reading, reserved::reads},
  };
  for (const Claim& claim : claims) {
    if (!claim.made) continue;
    DosError error = check_unlocked(descriptor(), claim.opposed_by);
    if (!failed(error)) error = lock_shared(descriptor(), claim.mark);
    if (failed(error)) return as_sharing_error(error);
  }
  if (const DosError error = release(descriptor(), reserved::doorway); failed(error)) return error;
  return std::move(file_);
}

}  // namespace qta::host
