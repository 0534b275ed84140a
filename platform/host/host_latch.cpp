#include "platform/host/host_latch.h"

#include <utility>

#include "platform/host/host_locks.h"

namespace qta::host {
namespace {

constexpr unsigned turns_between_looks = 16;
constexpr int patience_milliseconds = 10'000;
// Bounded, because the waiter may be a process that somebody has suspended.
constexpr int courtesy_milliseconds = 100;

}  // namespace

DosError HostLatch::take(LatchMode mode) {
  const bool exclusive = mode == LatchMode::exclusive && mode_.access == Access::read_write;
  const bool has_rivals =
      exclusive ? mode_.sharing != Sharing::deny_all : mode_.sharing == Sharing::deny_none;
  if (!has_rivals) return DosError::none;

  if (++turns_ % turns_between_looks == 0) let_waiters_pass();
  DosError error = try_to_take(exclusive);
  if (error == DosError::lock_violation) error = wait_for(exclusive);
  held_ = !failed(error);
  return error;
}

void HostLatch::drop() {
  if (std::exchange(held_, false)) release_quietly(descriptor_, reserved::latch);
}

DosError HostLatch::try_to_take(bool exclusive) const {
  return exclusive ? lock_exclusive(descriptor_, reserved::latch) : lock_shared(descriptor_, reserved::latch);
}

DosError HostLatch::wait_for(bool exclusive) {
  if (const DosError error = lock_shared(descriptor_, reserved::latch_wanted); failed(error)) return error;
  DosError error = try_to_take(exclusive);
  for (Backoff backoff(clock_, patience_milliseconds); error == DosError::lock_violation && backoff.pause();)
    error = try_to_take(exclusive);
  release_quietly(descriptor_, reserved::latch_wanted);
  return error;
}

void HostLatch::let_waiters_pass() {
  Backoff backoff(clock_, courtesy_milliseconds);
  while (check_unlocked(descriptor_, reserved::latch_wanted) == DosError::lock_violation)
    if (!backoff.pause()) return;
}

}  // namespace qta::host
