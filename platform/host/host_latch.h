#pragma once

#include "platform/file.h"

namespace qta::host {

// One descriptor's hold on a file's latch: a single system call to take it and one to drop it.
//
// The host grants a shared lock whenever no writer holds one, so overlapping readers could keep a writer
// out for good. Whoever has to wait therefore sets a mark, and everybody looks for such a mark once in
// a few turns and stands aside until it is gone.
class HostLatch {
 public:
  HostLatch(int descriptor, OpenMode mode, Clock& clock)
      : descriptor_(descriptor), mode_(mode), clock_(clock) {}

  DosError take(LatchMode mode);
  void drop();
  bool held() const { return held_; }

 private:
  DosError try_to_take(bool exclusive) const;
  DosError wait_for(bool exclusive);
  void let_waiters_pass();

  int descriptor_;
  OpenMode mode_;
  Clock& clock_;
  bool held_ = false;
  unsigned turns_ = 0;
};

}  // namespace qta::host
