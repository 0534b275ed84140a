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

// Turns what a terminal sends into PC keys, however the bytes are split. What stands for no PC key is
// dropped.
class KeyDecoder {
 public:
  explicit KeyDecoder(TerminalDialect dialect) : dialect_(dialect) {}

  void feed(std::string_view bytes) { bytes_ += bytes; }
  // Nothing when the bytes are used up, or when their meaning depends on what follows.
  std::optional<Key> next();

  // After next() gave nothing: how long to wait for the rest of a key, or nothing when none is begun.
  std::optional<int> patience_milliseconds() const;
  // The rest did not come. A lone Esc is the key itself; a broken sequence is dropped.
  std::optional<Key> give_up();

 private:
  TerminalDialect dialect_;
  std::string bytes_;
};

}  // namespace qta
