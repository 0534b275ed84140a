#pragma once

#include <initializer_list>
#include <string>

#include "tests/harness/tmux.h"
#include "tests/suite/suite_test.h"

namespace qta::test {

// Keys, and a text that the screen shows after them and did not show before.
struct Exchange {
  std::string keys;
  std::string answer;
};

// A real process of the installation at a real terminal.
class DeskSession : public Tmux {
 public:
  // Runs a shell command in the program directory, as the machine sees it, and then prints "exit=" and its
  // status.
  explicit DeskSession(const Home& home, const std::string& command = "./TSL.EXE", int machine = 0);

  // False, with the test failed, when an answer does not come.
  [[nodiscard]] bool converse(std::initializer_list<Exchange> exchanges);
  // From the title screen to the main menu, on 15 June 1994.
  [[nodiscard]] bool sign_on(const std::string& company_id);
  [[nodiscard]] bool reach_company_prompt();
  // From the main menu to the shell.
  [[nodiscard]] bool sign_off();

  bool shows(const std::string& text) const { return screen().find(text) != std::string::npos; }
  // Sends the signal to the command, and waits for its end.
  void signal(int number);

 private:
  int process_ = 0;
};

}  // namespace qta::test
