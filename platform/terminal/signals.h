#pragma once

#include <termios.h>

#include <optional>
#include <string_view>

// Signals belong to the process, so this is the one place with state of its own.
// Only the main thread may use it, except for signal_counts() and terminal_rescued().

namespace qta {

struct SignalCounts {
  int end_requests = 0;  // hang-ups and requests to end
  int interrupts = 0;    // Ctrl-C and Ctrl-backslash
  int disturbances = 0;  // the window was resized, or the process was stopped and goes on

  bool operator==(const SignalCounts&) const = default;
};
SignalCounts signal_counts();

// While one exists, the signals above are only counted, and a crash rescues the terminal first.
// The counts start from 0 with the first watch.
class SignalWatch {
 public:
  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;
};

enum class WaitEnd { readable, timed_out, signalled };

// Sleeps until there is input, the time is up, or the counts differ from those that the caller has seen.
// A descriptor that has ended or failed counts as readable.
WaitEnd wait_for_input(int descriptor, std::optional<int> milliseconds, SignalCounts seen);

// Puts a terminal into raw mode, in which every key arrives at once as bytes, unechoed. The normal mode
// comes back, after the parting bytes, on destruction or whichever way the process ends. One at a time.
class RawMode {
 public:
  RawMode(int input, int output, const termios& normal, std::string_view parting);
  ~RawMode();
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

  // For when somebody else may have changed the mode.
  void apply() const;

 private:
  SignalWatch watch_;
  int input_;
  termios raw_;
};

// The terminal is back in its normal mode; nothing more may be drawn on it.
bool terminal_rescued();

}  // namespace qta
