#pragma once

#include <termios.h>

#include <optional>

#include "platform/console.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/signals.h"

namespace qta {

// The dialect of the terminal that the process was started on.
TerminalDialect host_dialect();

// The key map of the Linux console that the input is, as its kernel tells; Debian's where the input is no
// such console, as over a network, and nothing can be asked.
ConsoleKeyMap console_key_map(int input, TerminalDialect dialect);

// The keys of a terminal that is in raw mode.
class Keyboard {
 public:
  Keyboard(int input, TerminalDialect dialect)
      : input_(input), decoder_(dialect, console_key_map(input, dialect)) {}

  // Nothing when the input has ended or the signal counts differ from those seen.
  std::optional<Key> wait(SignalCounts seen) { return read(std::nullopt, seen); }
  // A key that has been typed already. It waits only for the rest of one that is begun.
  std::optional<Key> poll() { return read(0, signal_counts()); }
  bool ended() const { return ended_; }

  // To be told once the terminal is in raw mode, with the mode that it had until then. What was typed
  // before went through that mode, which usually turns Enter into a line feed, and so into Ctrl-Enter:
  // Enter typed ahead of the program would end its form as if Ctrl-Enter had been pressed.
  void taken_over_from(const termios& before);

  LockKeys lock_keys() const;

 private:
  std::optional<Key> read(std::optional<int> milliseconds, SignalCounts seen);

  int input_;
  KeyDecoder decoder_;
  bool ended_ = false;
  int typed_ahead_ = 0;  // bytes waiting to be read that came in before the raw mode, with Enter turned
};

}  // namespace qta
