#pragma once

#include <functional>
#include <string>

#include "runtime/screens.h"

namespace qta::ar {

// How the user leaves one of the options screens.
enum class Verdict { accepted, back, undo };

// Asks the question and lets the user edit for as long as the answer is No.
inline Verdict ask_to_accept(Runtime& rt, const std::string& question, const std::function<void()>& edit) {
  for (;;) {
    const Answer answer = rt_inputyn(rt, question, true);
    if (answer.yes()) return Verdict::accepted;
    if (!answer.no()) return answer.key == key::f8 ? Verdict::undo : Verdict::back;
    edit();
  }
}

}  // namespace qta::ar
