#pragma once

#include <string>

#include "platform/memory_console.h"
#include "tests/harness/script.h"

namespace qta::test {

// A memory console at which a Script plays the person.
class ScriptedConsole : public MemoryConsole {
 public:
  using MemoryConsole::MemoryConsole;

  Script& script() { return script_; }

  // The visible screen in UTF-8: all of it with line ends, or one row without its trailing blanks.
  std::string screen() const;
  std::string row(int number) const;

  // Ends a run: takes the looks that are left and fails the test over any other step. The screen stays,
  // and the script is empty and strict again for a further run.
  void finish();
  // Abandons the script: every wait until finish() throws HangUp.
  void hang_up();

  Key wait_key() override;
  bool key_waiting() override;
  void discard_keys() override;
  LockKeys lock_keys() override { return locks; }

  LockKeys locks;

 private:
  void take_step_without_key();
  void run_action(const std::function<void()>& action);
  bool shows(const std::string& text) const;
  std::string picture() const;
  void fail(const std::string& reason, const char* file = __builtin_FILE(), int line = __builtin_LINE());

  Script script_;
  bool hung_up_ = false;
};

}  // namespace qta::test
