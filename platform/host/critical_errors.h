#pragma once

#include "platform/file_system.h"

namespace qta::host {

// Puts the critical errors of a station's drives to the handler in force.
class CriticalErrors {
 public:
  CriticalErrorHandler& handler() { return handler_; }

  // Runs an operation that gives a DosError or a DosResult, again and again while the handler asks for it.
  template <class Operation>
  auto retrying(char drive, bool writing, Operation operation) {
    for (;;) {
      auto outcome = operation();
      const DosError error = error_of(outcome);
      if (!is_critical(error) || !wants_retry({error, drive, writing})) return outcome;
    }
  }

  // The same for everything that is done with an open file. The file must not outlive this object.
  FileHandle watch(FileHandle file, char drive);

 private:
  static DosError error_of(DosError error) { return error; }
  template <class T>
  static DosError error_of(const DosResult<T>& result) {
    return result.error();
  }
  bool wants_retry(const CriticalError& error);

  CriticalErrorHandler handler_;
  bool asking_ = false;
};

}  // namespace qta::host
