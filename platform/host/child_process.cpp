/*
 * Starts programs with posix_spawn, either in the foreground, where the caller blocks until there
 * is an exit code, or in the background, where it gets a process id to pass to wait_for_exit()
 * later. Both ways go through Spawner, which collects file actions and attributes and then spawns.
 * A foreground run puts scope objects around the spawn and the wait; they ignore the keyboard's
 * signals and restore the terminal, so they must outlive the wait.
 */
#include "platform/host/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

#include "platform/host/sole_use.h"

namespace qta::host {
namespace {

// Ignores a signal for a scope, then puts back the disposition it found. Dispositions belong to
// the whole process, so overlapping scopes for one signal must end in reverse order.
class IgnoredSignal {
 public:
  explicit IgnoredSignal(int number) : number_(number) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(number_, &ignore, &previous_);
  }
  ~IgnoredSignal() { ::sigaction(number_, &previous_, nullptr); }
  IgnoredSignal(const IgnoredSignal&) = delete;
  IgnoredSignal& operator=(const IgnoredSignal&) = delete;

 private:
  int number_;
  struct sigaction previous_ {};
};

// A child that is killed may leave the terminal in its own modes, and in the hands of its own process group.
class TerminalLoan {
 public:
  // Only the foreground process group has a terminal to lend. Where standard input is no terminal,
  // tcgetpgrp gives -1 and the destructor does nothing.
  TerminalLoan()
      : ours_(::tcgetpgrp(STDIN_FILENO) == ::getpgrp() && ::tcgetattr(STDIN_FILENO, &modes_) == 0) {}
  ~TerminalLoan() {
    if (!ours_) return;
    // While the child's group still holds the terminal, this process is in the background, and
    // tcsetpgrp would stop it with SIGTTOU.
    const IgnoredSignal background_output(SIGTTOU);
    ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &modes_);
  }
  TerminalLoan(const TerminalLoan&) = delete;
  TerminalLoan& operator=(const TerminalLoan&) = delete;

 private:
  // Must be declared before ours_, whose initializer fills it; the other way round, the braces
  // would wipe the saved modes.
  termios modes_{};
  bool ours_;
};

// The pointers lead into the strings, which must stay alive and unchanged until the spawn is done.
// The null ends the list.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// A child starts with no signal blocked or ignored, whatever the station does with them.
class Spawner {
 public:
  Spawner() {
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawnattr_init(&attributes_);
    sigset_t signals;
    ::sigemptyset(&signals);
    ::posix_spawnattr_setsigmask(&attributes_, &signals);
    ::sigfillset(&signals);
    ::posix_spawnattr_setsigdefault(&attributes_, &signals);
  }
  ~Spawner() {
    ::posix_spawnattr_destroy(&attributes_);
    ::posix_spawn_file_actions_destroy(&actions_);
  }
  Spawner(const Spawner&) = delete;
  Spawner& operator=(const Spawner&) = delete;

  // File actions run in the order they are added: standard output must be /dev/null before
  // standard error is made a copy of it.
  void detach_from_terminal(const Descriptor& input) {
    ::posix_spawn_file_actions_adddup2(&actions_, input.number(), STDIN_FILENO);
    ::posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions_, STDOUT_FILENO, STDERR_FILENO);
    // A new session has no controlling terminal, so Ctrl-C typed there does not reach the child.
    flags_ |= POSIX_SPAWN_SETSID;
  }

  // Needs at least one argument. Each call adds another change of directory to the actions, so a
  // Spawner is meant for one spawn.
  DosResult<pid_t> spawn(const ChildStart& start) {
    ::posix_spawnattr_setflags(&attributes_, flags_);
    ::posix_spawn_file_actions_addchdir_np(&actions_, start.directory.c_str());
    std::vector<std::string> arguments = start.arguments;
    std::vector<std::string> variables = start.environment.entries();
    pid_t child = 0;
    const int error = ::posix_spawn(&child, arguments[0].c_str(), &actions_, &attributes_,
                                    pointers_to(arguments).data(), pointers_to(variables).data());
    if (error == 0) return child;
    // posix_spawn returns its error instead of promising to set errno.
    errno = error;
    return last_error();
  }

 private:
  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attributes_{};
  short flags_ = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
};

}  // namespace

DosResult<int> run_in_foreground(const ChildStart& start) {
  // Ctrl-C goes to the whole foreground group, this process included. The child still gets it,
  // since Spawner sets its signals back to their defaults.
  const IgnoredSignal interrupt(SIGINT);
  const IgnoredSignal quit(SIGQUIT);
  const TerminalLoan loan;
  // The program may open the files, and this station waits for it.
  give_up_sole_use();
  const auto child = Spawner().spawn(start);
  if (!child) return child.error();
  return wait_for_exit(*child);
}

DosResult<pid_t> start_in_background(const ChildStart& start, const Descriptor& input) {
  Spawner spawner;
  spawner.detach_from_terminal(input);
  return spawner.spawn(start);
}

int wait_for_exit(pid_t child) {
  int status = 0;
  const bool ended = uninterrupted([&] { return ::waitpid(child, &status, 0); }) == child;
  // Exit codes lie in 0 to 255, so 256 cannot be mistaken for one. A failed wait counts as 256
  // too.
  return ended && WIFEXITED(status) ? WEXITSTATUS(status) : ended_by_signal;
}

}  // namespace qta::host
