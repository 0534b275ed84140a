/*
 * Reads a terminal in raw mode and hands out PC keys. Keyboard::read feeds the decoder one byte at
 * a time until a key is whole, the wait ends or the input does. Bytes that came in before raw mode
 * are counted by taken_over_from, so that read can turn their line feeds back into carriage
 * returns.
 */
#include "platform/terminal/keyboard.h"

#include <linux/kd.h>
#include <linux/keyboard.h>
#include <sys/ioctl.h>

#include <cstdlib>

#include "platform/terminal/descriptor_io.h"

namespace qta {

TerminalDialect host_dialect() {
  const char* name = std::getenv("TERM");
  return dialect_of(name ? name : "");
}

// The kernel's own map gives Shift-F1 its F11, Debian's its F13.
ConsoleKeyMap console_key_map(int input, TerminalDialect dialect) {
  if (dialect != TerminalDialect::linux_console) return ConsoleKeyMap::debian;
  constexpr unsigned char f1_key_code = 59;
  // Function keys count from 0 here, so 10 is F11.
  constexpr unsigned short kernel_f11 = K(KT_FN, 10);
  kbentry entry{.kb_table = K_SHIFTTAB, .kb_index = f1_key_code, .kb_value = 0};
  if (ioctl(input, KDGKBENT, &entry) != 0) return ConsoleKeyMap::debian;
  return entry.kb_value == kernel_f11 ? ConsoleKeyMap::kernel_default : ConsoleKeyMap::debian;
}

std::optional<Key> Keyboard::read(std::optional<int> milliseconds, SignalCounts seen) {
  while (!ended_) {
    if (const auto key = decoder_.next()) return key;
    const std::optional<int> patience = decoder_.patience_milliseconds();
    // A key already begun sets its own wait, so even poll(), which passes 0, may wait here for its
    // rest.
    const WaitEnd end = wait_for_input(input_, patience ? patience : milliseconds, seen);
    if (end == WaitEnd::readable) {
      std::string byte;
      ended_ = !read_byte(input_, byte);
      if (typed_ahead_ > 0 && !byte.empty()) {
        --typed_ahead_;
        if (byte == "\n") byte = "\r";
      }
      decoder_.feed(byte);
    } else if (end == WaitEnd::signalled || !patience) {
      // A signal leaves a half-received key in the decoder for the next call.
      break;
    } else if (const auto key = decoder_.give_up()) {
      return key;
    }
  }
  return std::nullopt;
}

void Keyboard::taken_over_from(const termios& before) {
  int waiting = 0;
  const bool enter_turned = (before.c_iflag & ICRNL) != 0 && (before.c_iflag & IGNCR) == 0;
  typed_ahead_ = enter_turned && ioctl(input_, FIONREAD, &waiting) == 0 ? waiting : 0;
}

// Only the Linux console answers this.
LockKeys Keyboard::lock_keys() const {
  char flags = 0;
  if (ioctl(input_, KDGKBLED, &flags) != 0) return {};
  return {.caps_lock = (flags & K_CAPSLOCK) != 0, .num_lock = (flags & K_NUMLOCK) != 0};
}

}  // namespace qta
