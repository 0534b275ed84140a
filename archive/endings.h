#pragma once

#include <string>
#include <string_view>

#include "platform/dos_error.h"
#include "platform/endings.h"

// How the archive utilities end. Failures unwind, so open files close on the way out.

namespace qta::archive {

namespace exit_code {
inline constexpr int done = 0;
inline constexpr int nothing_found = 2;
inline constexpr int interrupted = 3;
inline constexpr int error = 4;
inline constexpr int directory_not_made = 255;
}  // namespace exit_code

// The message goes to standard error between two line ends.
[[noreturn]] inline void fail(const std::string& message, int code = exit_code::error) {
  throw StationExit{code, "\n" + message + "\n"};
}

[[noreturn]] inline void end_interrupted() { throw ProgramExit{exit_code::interrupted}; }

inline std::string drive_name(char letter) { return {letter, ':'}; }

[[noreturn]] inline void fail_out_of_space(char drive) {
  fail("Drive " + drive_name(drive) + " is out of disk space");
}

constexpr bool is_full(DosError error) {
  return error == DosError::disk_full || error == DosError::directory_full;
}

// "Error opening C:\X.DAT", unless the operation went well. The path is a full one.
inline void require(DosError error, std::string_view operation, const std::string& path) {
  if (is_full(error)) fail_out_of_space(path.front());
  if (failed(error)) fail("Error " + std::string(operation) + " " + path);
}

template <class Value>
Value require(DosResult<Value> result, std::string_view operation, const std::string& path) {
  require(result.error(), operation, path);
  return *std::move(result);
}

}  // namespace qta::archive
