#pragma once

#include <string>
#include <string_view>

#include "platform/streams.h"

namespace qta::archive {

// The person who runs a utility. Ctrl-C, and the end of input at a prompt, end the run as interrupted.
class Operator {
 public:
  explicit Operator(Streams& streams);

  void tell(std::string_view text) { streams_.write_output(text); }
  void warn(std::string_view text) { streams_.write_error(text); }

  // For long work to call between its steps.
  void allow_interruption();

  char key();
  // "Press any key when ready...", not to be answered by something typed ahead.
  void wait_until_ready();
  // Ask until one of the capital letters in `answers` is given, in either case: as a key, or alone on a line.
  char ask_key(std::string_view question, std::string_view answers);
  char ask_line(std::string_view question, std::string_view answers);

 private:
  Streams& streams_;
};

// "The disk in drive A: is not a backup disk", with its line end.
std::string about_disk(char drive, std::string_view remark);
std::string disk_is_in_drive(int number, char drive);
std::string put_disk_in_drive(int number, char drive);

}  // namespace qta::archive
