#pragma once

#include <chrono>
#include <cstdint>

#include "platform/file.h"
#include "platform/host/region_locks.h"
#include "platform/host/sole_use.h"

namespace qta::host {

// One descriptor's hold on a file's latch: a single system call to take it and one to drop it.
//
// The host grants a shared lock whenever no writer holds one, so overlapping readers could keep a writer
// out for good. Whoever has to wait therefore sets a mark, and everybody looks for such a mark once in
// a few turns and stands aside until it is gone.
//
// Every descriptor that uses the latch marks itself as a user of it, from its first latch on. One that may
// write and finds itself the only user takes the file to itself (see SoleUse): its latch then costs
// nothing, until somebody else wants to use it.
class HostLatch final : public SoleUse {
 public:
  // The handle's byte-range locks are only noted while it has the file alone, and taken from the host when
  // it gives that up.
  HostLatch(int descriptor, OpenMode mode, Clock& clock, RegionLocks& locks)
      : descriptor_(descriptor), mode_(mode), clock_(clock), locks_(locks) {}
  ~HostLatch() { forget(); }
  HostLatch(const HostLatch&) = delete;
  HostLatch& operator=(const HostLatch&) = delete;

  DosError take(LatchMode mode);
  void drop();
  bool held() const { return held_; }
  // Before the handle locks bytes of the file: it uses the file from then on, as a handle does once it
  // latches, so that one which has the file to itself gives it up first.
  DosError join() { return become_user(); }
  // While the handle has the file to itself, a number for this stretch of sole use, which the next one
  // does not share; 0 while others may use the file.
  std::uint64_t stretch_alone() const { return alone_ ? stretch_ : 0; }
  // Takes the file to itself where the handle may and nobody else uses it, as a latch does, without the
  // latch: the stretch of sole use, or 0.
  std::uint64_t try_alone() {
    look_for_waiters();
    return has_file_alone() ? stretch_ : 0;
  }

  // Others may use the latch again; a latch that is held is then held in earnest.
  void give_up() override;
  void give_up_if_awaited() override;
  // Before the descriptor closes: nothing more is locked or given up through it.
  void forget();

 private:
  using Moment = std::chrono::steady_clock::time_point;

  DosError try_to_take(bool exclusive) const;
  DosError wait_for(bool exclusive);
  void let_waiters_pass();
  DosError become_user();
  // Whether the file is the descriptor's alone, taking it so where that is due and possible.
  bool has_file_alone();

  int descriptor_;
  OpenMode mode_;
  Clock& clock_;
  RegionLocks& locks_;
  bool held_ = false;
  unsigned turns_ = 0;

  bool user_ = false;
  bool alone_ = false;
  bool forgotten_ = false;
  bool held_alone_ = false;      // the latch held was not taken from the host
  bool held_exclusive_ = false;  // and its kind
  Moment next_try_{};            // when to try again to have the file alone
  std::uint64_t stretch_ = 0;
};

}  // namespace qta::host
