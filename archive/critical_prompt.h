#pragma once

#include <optional>

#include "archive/formatter.h"
#include "platform/station.h"

namespace qta::archive {

// Thrown out of the failed operation once the disk has been formatted: what was on it must be written again.
struct DiskFormatted {};

// Puts critical errors to the operator for as long as it lives. Abort ends the run as interrupted.
// Ignore is never among the answers: no drive can carry on past a transfer that failed.
class CriticalPrompt {
 public:
  CriticalPrompt(Station& station, Operator& person);

  // From now on errors of that diskette drive may be answered by formatting the disk.
  void offer_format(char drive, const DisketteFormat& format);

 private:
  CriticalAnswer ask(const CriticalError& error);

  Station& station_;
  Operator& person_;
  char format_drive_ = '\0';
  std::optional<Formatter> formatter_;
  CriticalErrorScope scope_;
};

}  // namespace qta::archive
