/*
 * Drives a private tmux server through its command line. The constructor makes a directory for the
 * server's socket and starts the session; after that the methods put together tmux arguments, and
 * run() quotes them, starts tmux in a shell and returns what it printed. Typed text is parsed into
 * keys, which become send-keys commands. The waiting methods look at the pane again and again
 * until a condition holds or their patience ends.
 */
#include "tests/harness/tmux.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>

#include "platform/code_page.h"
#include "tests/harness/key_names.h"

namespace qta::test {
namespace {

constexpr int patience_seconds = 60;
constexpr int microseconds_between_looks = 20'000;

// The keys that tmux knows by a name. A key that is missing here goes out as bytes instead, so a
// special key without a character of its own must be added.
std::map<Key, std::string> make_tmux_key_names() {
  std::map<Key, std::string> names = {{key::backspace, "BSpace"},
                                      {key::shift_tab, "BTab"},
                                      {key::up, "Up"},
                                      {key::down, "Down"},
                                      {key::left, "Left"},
                                      {key::right, "Right"},
                                      {key::home, "Home"},
                                      {key::end, "End"},
                                      {key::page_up, "PPage"},
                                      {key::page_down, "NPage"},
                                      {key::insert, "IC"},
                                      {key::del, "DC"},
                                      {key::ctrl_left, "C-Left"},
                                      {key::ctrl_right, "C-Right"},
                                      {key::ctrl_home, "C-Home"},
                                      {key::ctrl_end, "C-End"},
                                      {key::ctrl_page_up, "C-PPage"},
                                      {key::ctrl_page_down, "C-NPage"}};
  for (int number = 1; number <= 10; ++number) {
    const std::string name = "F" + std::to_string(number);
    names[key::function(number)] = name;
    names[key::shift_function(number)] = "S-" + name;
    names[key::ctrl_function(number)] = "C-" + name;
    names[key::alt_function(number)] = "M-" + name;
  }
  for (char character : std::string_view("abcdefghijklmnopqrstuvwxyz0123456789")) {
    names[key::alt(character)] = std::string("M-") + character;
  }
  return names;
}

std::string bytes_of(Key key) {
  // Code 27 stands for the Escape key and the u closes the sequence. A bare escape byte with an
  // "a" after it would look the same as Alt+A.
  if (key == key::escape) return "\033[27u";
  const std::string character(1, static_cast<char>(key));
  // Control characters go out as the byte they are; the others go from the code page to UTF-8, and
  // one key may then make several bytes.
  return key < ' ' ? character : to_utf8(character);
}

void add_send_command(std::vector<std::string>& arguments, Key key) {
  static const std::map<Key, std::string> names = make_tmux_key_names();
  arguments.emplace_back("send-keys");
  if (const auto found = names.find(key); found != names.end()) {
    arguments.push_back(found->second);
    return;
  }
  constexpr std::string_view digits = "0123456789abcdef";
  arguments.emplace_back("-H");
  // With -H, tmux takes its arguments as hexadecimal bytes: 195 gives 12 and 3, so "c3". The loop
  // variable must be unsigned, or bytes from 128 up could be negative and index outside the
  // digits.
  for (unsigned char byte : bytes_of(key)) arguments.push_back({digits[byte / 16], digits[byte % 16]});
}

}  // namespace

std::string shell_word(std::string_view text) {
  std::string word = "'";
  // Nothing can be escaped within single quotes, so a quote closes the word, adds an escaped quote
  // and opens it again: it's becomes 'it'\''s'. An empty text becomes '', which is still a word.
  for (char character : text) word += character == '\'' ? "'\\''" : std::string(1, character);
  return word + '\'';
}

// The directory is always under /tmp, because the path of a socket must be short.
Tmux::Tmux(const std::string& command, int columns, int rows) : directory_("/tmp/qta-tmux-XXXXXX") {
  // mkdtemp writes the real name over the X's in place. This has to come before the first run(),
  // which builds the socket's path from it.
  EXPECT_NE(mkdtemp(directory_.data()), nullptr);
  // The shells catch the signal instead of ignoring it, because an ignored signal would stay
  // ignored in the program they start, while a caught one goes back to its default there. The
  // subshell loses the outer trap for the same reason and sets its own.
  const std::string outlive_ctrl_c = "trap : INT; ";
  // The quoted ";" reaches tmux as an argument and separates two commands. The status line is
  // turned off first so that it takes no row from the pane. The line break after the command keeps
  // a shell comment at its end from swallowing the bracket, and the sleep holds the pane open for
  // ten minutes.
  run({"set", "-g", "status", "off", ";", "new-session", "-d", "-x", std::to_string(columns), "-y",
       std::to_string(rows), "/bin/sh", "-c",
       outlive_ctrl_c + "(" + outlive_ctrl_c + command + "\n); exec sleep 600"});
}

Tmux::~Tmux() {
  // The order counts: the server must be gone before its socket is removed, and rmdir only takes
  // an empty directory.
  run({"kill-server"});
  unlink((directory_ + "/socket").c_str());
  rmdir(directory_.c_str());
}

void Tmux::type(std::string_view keys) {
  constexpr std::size_t longest_command = 400;
  std::vector<std::string> arguments;
  for (Key key : parse_keys(keys)) {
    add_send_command(arguments, key);
    arguments.emplace_back(";");
    // The limit counts arguments, not keys. A named key takes three, so a batch goes out after 134
    // of them, with 402 arguments. run() waits for tmux to end, which keeps the batches in order.
    if (arguments.size() < longest_command) continue;
    run(arguments);
    arguments.clear();
  }
  if (!arguments.empty()) run(arguments);
}

void Tmux::resize(int columns, int rows) {
  run({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

bool Tmux::see(const std::string& text, const char* file, int line) {
  // The text is sought in the whole capture, line ends included, so a text that runs over two rows
  // is only found with its line break.
  return wait_until(
      '"' + text + '"', [&] { return screen().find(text) != std::string::npos; }, file, line);
}

bool Tmux::not_see(const std::string& text, const char* file, int line) {
  return wait_until(
      '"' + text + "\" to go", [&] { return screen().find(text) == std::string::npos; }, file, line);
}

bool Tmux::wait_until(const std::string& what, const std::function<bool()>& condition, const char* file,
                      int line) {
  // The condition is tested before the clock, so what already holds succeeds without a sleep.
  const std::time_t deadline = std::time(nullptr) + patience_seconds;
  while (!condition()) {
    if (std::time(nullptr) > deadline) {
      // This does not end the test by itself, so a caller that cannot go on must assert the
      // returned value. File and line are the caller's, through the default arguments.
      ADD_FAILURE_AT(file, line) << "Waited in vain for " << what << ":\n" << screen();
      return false;
    }
    usleep(microseconds_between_looks);
  }
  return true;
}

std::string Tmux::screen() const { return run({"capture-pane", "-p"}); }
std::string Tmux::coloured_screen() const { return run({"capture-pane", "-p", "-e"}); }

std::string Tmux::row(int number) const {
  // Row 0 is the first visible one.
  const std::string text =
      run({"capture-pane", "-p", "-S", std::to_string(number), "-E", std::to_string(number)});
  return text.substr(0, text.find('\n'));
}

std::string Tmux::query(const std::string& format) const {
  const std::string text = run({"display-message", "-p", format});
  return text.substr(0, text.find('\n'));
}

std::string Tmux::run(const std::vector<std::string>& arguments) const {
  // -u makes tmux use UTF-8, and the empty configuration keeps the user's own settings out.
  std::string command = "tmux -u -f /dev/null -S " + shell_word(directory_ + "/socket");
  for (const std::string& argument : arguments) command += ' ' + shell_word(argument);

  std::string output;
  // The "e" closes the pipe in other programs that are started meanwhile, and the redirection
  // keeps tmux away from the test's own input.
  std::FILE* pipe = popen((command + " </dev/null").c_str(), "re");
  if (pipe == nullptr) {
    ADD_FAILURE() << "Cannot start " << command;
    return output;
  }
  std::array<char, 4096> buffer;
  while (const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
    output.append(buffer.data(), count);
  }
  // pclose waits for tmux and gives its exit status. A failure is reported, but what was printed
  // is still returned.
  EXPECT_EQ(pclose(pipe), 0) << command;
  return output;
}

}  // namespace qta::test
