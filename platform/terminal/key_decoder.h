#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/keys.h"

namespace qta {

// Nearly all sequences mean the same everywhere and are understood in every dialect.
enum class TerminalDialect { common, putty, linux_console };

// By the value of TERM.
TerminalDialect dialect_of(std::string_view terminal_name);

// How the Linux console sends Shift with F1 to F10. The kernel's own key map, which holds while no other is
// loaded, gives them the sequences of its F11 to F20, ESC [ 23 ~ to ESC [ 34 ~, and F11 and F12 the first
// two of these as well. Debian's console set-up loads a map that gives them those of its F13 to F22: ESC [ 25
// ~ to ESC [ 34 ~ for Shift-F1 to Shift-F8, and none for Shift-F9 and Shift-F10 until they are given one.
enum class ConsoleKeyMap { debian, kernel_default };

// Turns what a terminal sends into PC keys, however the bytes are split. What stands for no PC key is
// dropped.
class KeyDecoder {
 public:
  // The key map matters only to the Linux console's dialect.
  explicit KeyDecoder(TerminalDialect dialect, ConsoleKeyMap key_map = ConsoleKeyMap::debian)
      : dialect_(dialect), key_map_(key_map) {}

  void feed(std::string_view bytes) { bytes_ += bytes; }
  // Nothing when the bytes are used up, or when their meaning depends on what follows.
  std::optional<Key> next();

  // After next() gave nothing: how long to wait for the rest of a key, or nothing when none is begun.
  std::optional<int> patience_milliseconds() const;
  // The rest did not come. A lone Esc is the key itself; a broken sequence is dropped.
  std::optional<Key> give_up();

 private:
  TerminalDialect dialect_;
  ConsoleKeyMap key_map_;
  std::string bytes_;
};

}  // namespace qta
