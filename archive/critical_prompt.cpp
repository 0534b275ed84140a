/*
 * Turns a critical error of a drive into a question, and the operator's answer into a retry, a
 * format or the end of the run. The constructor hands scope_ a handler that calls ask(). A retry
 * goes back as its return value; the other two ways out are exceptions that unwind the failed
 * operation.
 */
#include "archive/critical_prompt.h"

#include "archive/endings.h"

namespace qta::archive {
namespace {

constexpr const char* error_texts[] = {"Disk write-protected", "Unknown unit error",
                                       "Drive not ready",      "Unknown command error",
                                       "Data error",           "Bad request structure length error",
                                       "Seek error",           "Unknown media type error",
                                       "Sector not found",     "Printer out of paper",
                                       "Write fault",          "Read fault",
                                       "General failure"};

std::string message_for(const CriticalError& error) {
  // code() must lie between 0 and 12, the range of the table.
  return std::string("\r\n") + error_texts[error.code()] + (error.writing ? " writing" : " reading") +
         " drive " + error.drive + "\r\n";
}

}  // namespace

// scope_ is declared last, so it is built after the members its handler uses and destroyed before
// them.
CriticalPrompt::CriticalPrompt(Station& station, Operator& person)
    : station_(station),
      person_(person),
      scope_(station.files(), [this](const CriticalError& error) { return ask(error); }) {}

void CriticalPrompt::offer_format(char drive, const DisketteFormat& format) {
  // Keeping the formatter also keeps the lower density it may have dropped to.
  if (drive == format_drive_) return;
  format_drive_ = drive;
  formatter_.emplace(*station_.files().drive(drive)->diskette(), format, person_, station_.clock());
}

CriticalAnswer CriticalPrompt::ask(const CriticalError& error) {
  const bool may_format = error.drive == format_drive_ && error.error != DosError::write_protected &&
                          error.error != DosError::not_ready;
  const std::string question = std::string(may_format ? "\r(F)ormat disk, " : "\r") + "(R)etry, (A)bort?  \b";
  while (true) {
    person_.tell(message_for(error));
    const char answer = person_.ask_line(question, may_format ? "FRA" : "RA");
    person_.tell("\r\n");
    if (answer == 'A') end_interrupted();
    if (answer == 'R') return CriticalAnswer::retry;
    // F is left, offered only once formatter_ is set. After a failed format the same error is put
    // again.
    if (formatter_->format_at_any_density()) throw DiskFormatted{};
  }
}

}  // namespace qta::archive
