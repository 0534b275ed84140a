#pragma once

#include <deque>

#include "tests/harness/script.h"

namespace qta::test {

// What a Script has written down and its ScriptedConsole has not yet taken.
struct Script::Steps {
  enum class Kind { key, key_ahead, see, not_see, action, print, hang_up };

  struct Step {
    Kind kind;
    Key key = 0;
    std::string text;
    const char* file = nullptr;
    int line = 0;
    std::function<void()> action;

    bool needs_a_wait() const {
      return kind == Kind::key || kind == Kind::key_ahead || kind == Kind::hang_up;
    }
  };

  Step take() {
    Step step = std::move(pending.front());
    pending.pop_front();
    return step;
  }

  std::deque<Step> pending;
  bool tolerant = false;
};

}  // namespace qta::test
