#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qta::test {

// A real terminal: a private tmux whose one pane runs a shell command, and stays when that has ended.
//
//   Tmux tmux("cd " + shell_word(home.path("C/QTA")) + " && ./TSL.EXE; echo exit=$?");
//   ASSERT_TRUE(tmux.see("Company ID"));
//   tmux.type("01{Enter}");
class Tmux {
 public:
  explicit Tmux(const std::string& command, int columns = 80, int rows = 25);
  // Hangs up on whatever still runs.
  ~Tmux();
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  // In the notation of Script::type(). {Esc} goes in a form that cannot merge with the next key.
  void type(std::string_view keys);
  void resize(int columns, int rows);

  // These wait up to a minute. In vain, they fail the test with a picture of the pane and return false.
  bool see(const std::string& text, const char* file = __builtin_FILE(), int line = __builtin_LINE());
  bool not_see(const std::string& text, const char* file = __builtin_FILE(), int line = __builtin_LINE());
  bool wait_until(const std::string& what, const std::function<bool()>& condition,
                  const char* file = __builtin_FILE(), int line = __builtin_LINE());

  // The pane in UTF-8, rows without their trailing blanks; the second with escape sequences for colours.
  std::string screen() const;
  std::string coloured_screen() const;
  std::string row(int number) const;
  // The value of a tmux format, such as "#{cursor_y},#{cursor_x}".
  std::string query(const std::string& format) const;
  // Any tmux command, such as {"send-keys", "Escape"}. Returns what it prints.
  std::string run(const std::vector<std::string>& arguments) const;

 private:
  std::string directory_;
};

// Quotes a text so that a shell takes it as one word.
std::string shell_word(std::string_view text);

}  // namespace qta::test
