#pragma once

namespace qta::host {

// A handle that has its file to itself: no other handle, of this station or of any other, uses the file's
// latch, so the handle reads and writes it without the latch. Whoever comes to use it waits until the handle
// gives that up, which it does once it sees somebody waiting, and before the station itself waits for
// anything: what it waits for may be a station that waits for the file.
class SoleUse {
 public:
  virtual void give_up() = 0;
  // Gives it up where somebody waits to use the file.
  virtual void give_up_if_awaited() = 0;

 protected:
  ~SoleUse() = default;
};

// Those of the process that have their files to themselves now.
void began_sole_use(SoleUse& use);
void ended_sole_use(SoleUse& use);
// Before the station sleeps, waits for a key or for a program that it started.
void give_up_sole_use();
// Once in a while, at any latch: whoever waits for a file that the process has to itself gets it soon,
// whichever files the process works on meanwhile.
void look_for_waiters();

}  // namespace qta::host
