#pragma once

#include <stdexcept>
#include <string>

#include "platform/dos_error.h"
#include "runtime/common_block.h"
#include "server/status.h"

namespace qta {

// Goes to the program's error trap, which shows the number and the text on the system-error screen.
class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int number, const std::string& text) : std::runtime_error(text), number_(number) {}

  int number() const { return number_; }

 private:
  int number_;
};

// A file of the file table could not be read or written. The number is the gate's status.
class FileError : public RuntimeError {
 public:
  FileError(Status status, const std::string& action, const std::string& file_name, std::string description)
      : RuntimeError(status_number(status), "Cannot " + attempt_of(action, file_name)),
        description_(std::move(description)),
        attempt_(attempt_of(action, file_name)) {}

  // The file's own bytes are wrong. The text names the file as damaged and tells to restore it.
  static FileError damage(Status status, const std::string& file_name, std::string description) {
    const std::string text = (description.empty() ? file_name : description) + txt_damaged;
    return {status, text, std::move(description)};
  }

  Status status() const { return static_cast<Status>(number()); }
  const std::string& description() const { return description_; }
  // What could not be done, as the text says it after "Cannot ": "add to GL01TRN.D01". Empty for damage.
  const std::string& attempt() const { return attempt_; }
  bool damaged() const { return damaged_; }

 private:
  FileError(Status status, const std::string& text, std::string description)
      : RuntimeError(status_number(status), text), description_(std::move(description)), damaged_(true) {}

  static std::string attempt_of(const std::string& action, const std::string& file_name) {
    return file_name.empty() ? action : action + " " + file_name;
  }

  std::string description_;
  std::string attempt_;
  bool damaged_ = false;
};

// The driver refused a form, and has already shown the system-error screen for it.
class FormError : public RuntimeError {
 public:
  FormError(int number, std::string_view markup)
      : RuntimeError(number, "Cannot show " + std::string(markup)) {}
};

// For a plain file operation that has no message of its own:  require(file->sync(), "write " + name).
// A full disk is said, since it is the one fault that the book-keeper can put right at once.
inline void require(DosError error, const std::string& action) {
  if (!failed(error)) return;
  throw RuntimeError(error_number(error),
                     "Cannot " + action + (error == DosError::disk_full ? ": the disk is full" : ""));
}

template <class T>
T require(DosResult<T> result, const std::string& action) {
  require(result.error(), action);
  return *std::move(result);
}

}  // namespace qta
