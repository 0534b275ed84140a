#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qta {

// Standard input, output and error, for programs that talk line by line. They need no terminal.
// Using them gives back a terminal that the console holds, so that what is written stays readable.
class Streams {
 public:
  virtual ~Streams() = default;

  virtual void write_output(std::string_view text) = 0;
  virtual void write_error(std::string_view text) = 0;

  // One key press without echo, or one line without its end. Nothing at the end of input or on Ctrl-C.
  virtual std::optional<char> read_key() = 0;
  virtual std::optional<std::string> read_line() = 0;
  // Drops what was typed ahead on a terminal. Input from a pipe or a file is kept.
  virtual void discard_input() = 0;

  // From now on Ctrl-C, a hang-up and a request to end only set interrupted().
  virtual void catch_interrupts() = 0;
  virtual bool interrupted() = 0;
};

}  // namespace qta
