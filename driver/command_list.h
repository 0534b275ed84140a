#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qta::driver {

struct Command {
  std::string program;  // empty when the command starts nothing
  std::string tail;     // with the blank that ended the program's name

  bool operator==(const Command&) const = default;
};

// The name is cut to 79 characters and the tail to 126.
Command parse_command(std::string_view text);

// The commands still to run, separated by ';'.
class CommandList {
 public:
  // From the driver's own command tail; the main menu when that is blank.
  explicit CommandList(std::string_view driver_tail);

  std::optional<Command> take();
  void replace(std::string list) { rest_ = std::move(list); }

 private:
  std::optional<std::string> rest_;
};

}  // namespace qta::driver
