#include "platform/host/host_latch.h"

#include <utility>

#include "platform/host/host_locks.h"

namespace qta::host {
namespace {

constexpr unsigned turns_between_looks = 16;
constexpr int patience_milliseconds = 10'000;
// Bounded, because the waiter may be a process that somebody has suspended.
constexpr int courtesy_milliseconds = 100;
// How long a descriptor that could not have its file alone waits before it tries again.
constexpr auto retry_after_refusal = std::chrono::milliseconds(20);

}  // namespace

DosError HostLatch::take(LatchMode mode) {
  const bool exclusive = mode == LatchMode::exclusive && mode_.access == Access::read_write;
  const bool has_rivals =
      exclusive ? mode_.sharing != Sharing::deny_all : mode_.sharing == Sharing::deny_none;
  if (!has_rivals) return DosError::none;

  if (const DosError error = become_user(); failed(error)) return error;
  look_for_waiters();
  if (has_file_alone()) {
    held_ = held_alone_ = true;
    held_exclusive_ = exclusive;
    return DosError::none;
  }
  if (++turns_ % turns_between_looks == 0) let_waiters_pass();
  DosError error = try_to_take(exclusive);
  if (error == DosError::lock_violation) error = wait_for(exclusive);
  held_ = !failed(error);
  return error;
}

void HostLatch::drop() {
  if (!std::exchange(held_, false)) return;
  if (!std::exchange(held_alone_, false)) release_quietly(descriptor_, reserved::latch);
}

// A handle that has the file to itself gives it up once it sees the mark of somebody waiting, or before its
// station waits for anything; one of this process gives it up at once.
DosError HostLatch::become_user() {
  if (user_ || forgotten_) return DosError::none;
  DosError error = lock_shared(descriptor_, reserved::latch_users);
  if (error == DosError::lock_violation) {
    if (error = lock_shared(descriptor_, reserved::latch_users_wanted); failed(error)) return error;
    give_up_sole_use();
    error = lock_shared(descriptor_, reserved::latch_users);
    for (Backoff backoff(clock_, patience_milliseconds);
         error == DosError::lock_violation && backoff.pause();)
      error = lock_shared(descriptor_, reserved::latch_users);
    release_quietly(descriptor_, reserved::latch_users_wanted);
  }
  user_ = !failed(error);
  return error;
}

// Only a descriptor that may write can turn its mark into an exclusive one, which it can only while no
// other descriptor has the mark, and it does not while somebody waits for one.
bool HostLatch::has_file_alone() {
  if (alone_) return true;
  if (mode_.access != Access::read_write || !user_ || held_) return false;
  const Moment now = std::chrono::steady_clock::now();
  if (now < next_try_) return false;
  next_try_ = now + retry_after_refusal;
  if (check_unlocked(descriptor_, reserved::latch_users_wanted) == DosError::lock_violation ||
      failed(lock_exclusive(descriptor_, reserved::latch_users)))
    return false;
  alone_ = true;
  ++stretch_;
  began_sole_use(*this);
  return true;
}

void HostLatch::give_up_if_awaited() {
  if (alone_ && check_unlocked(descriptor_, reserved::latch_users_wanted) == DosError::lock_violation)
    give_up();
}

void HostLatch::give_up() {
  if (!alone_) return;
  // Nobody else uses the latch yet, nor locks any bytes, so the latch and the locks are there to be taken at
  // once. Where the host refuses even that, the file stays the handle's alone, and is given up at the next
  // chance.
  const auto stay_alone = [&] {
    ended_sole_use(*this);
    began_sole_use(*this);
  };
  if (failed(locks_.take_those_noted())) return stay_alone();
  if (held_alone_ && failed(try_to_take(held_exclusive_))) return stay_alone();
  held_alone_ = false;
  // Turning the exclusive mark into a shared one leaves no moment without it.
  static_cast<void>(lock_shared(descriptor_, reserved::latch_users));
  alone_ = false;
  ended_sole_use(*this);
}

void HostLatch::forget() {
  if (alone_) ended_sole_use(*this);
  alone_ = held_alone_ = user_ = false;
  forgotten_ = true;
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
