#pragma once

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string_view>

#include "measuring.h"
#include "platform/terminal/terminal_console.h"

namespace bench {

// A terminal of 80 by 25, played by a child process that takes whatever is sent.
class PseudoTerminal {
 public:
  PseudoTerminal() : terminal_(posix_openpt(O_RDWR | O_NOCTTY)) {
    if (terminal_ >= 0 && unlockpt(terminal_) == 0) line_ = open(ptsname(terminal_), O_RDWR | O_NOCTTY);
    const winsize size{.ws_row = 25, .ws_col = 80};
    expect(line_ >= 0 && ioctl(line_, TIOCSWINSZ, &size) == 0, "there is no pseudo-terminal");
    if (fork() == 0) drain();
  }
  ~PseudoTerminal() {
    close(line_);
    wait(nullptr);
    close(terminal_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  auto make_console() const { return qta::make_terminal_console(line_, line_, false); }

  // What the user types, for the console to read once it has taken the terminal over.
  void type(std::string_view keys) const {
    expect(write(terminal_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size()), "no typing");
  }

 private:
  [[noreturn]] void drain() const {
    close(line_);
    for (std::array<char, 4096> bytes; read(terminal_, bytes.data(), bytes.size()) > 0;) continue;
    _exit(0);
  }

  int terminal_;
  int line_ = -1;
};

}  // namespace bench
