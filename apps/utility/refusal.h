#pragma once

#include "runtime/messages.h"
#include "runtime/runtime_error.h"

// For the utilities' checks and steps, which answer false once they have told the user why.

namespace qta {

inline bool refuse(Runtime& rt, const Message& message) {
  rt_message(rt, message);
  return false;
}

// Gives a file error of the work the program's own message.
template <class Work>
bool attempt(Runtime& rt, const Message& failure, Work work) {
  try {
    work();
    return true;
  } catch (const FileError&) {
    return refuse(rt, failure);
  }
}

}  // namespace qta
