/*
 * Drives an installed program in a tmux window by typing keys and awaiting answers. The
 * constructor learns the process number, which signal() needs, from the window's title, and the
 * sign-on steps are conversations built on one another.
 */
#include "tests/whole/desk_session.h"

#include <algorithm>
#include <csignal>

namespace qta::test {
namespace {

// The inner shell leaves its process number as the pane's title, and then becomes the command.
std::string in_installation(const Home& home, const std::string& command, int machine) {
  // exec keeps the process number that was announced, so a signal hits the command and not a shell
  // around it.
  return "cd " + shell_word(home.path_on(machine, "C/QTA")) + " && QTXID=T1 sh -c " +
         shell_word(R"(printf '\033]2;%s\033\\' $$; exec )" + command) + "; echo exit=$?";
}

}  // namespace

DeskSession::DeskSession(const Home& home, const std::string& command, int machine)
    : Tmux(in_installation(home, command, machine)) {
  wait_until("the process number", [&] {
    const std::string title = query("#{pane_title}");
    // all_of accepts an empty title, on which stoi would throw, hence the first check.
    if (!title.empty() && std::all_of(title.begin(), title.end(), isdigit)) process_ = std::stoi(title);
    return process_ != 0;
  });
}

bool DeskSession::converse(std::initializer_list<Exchange> exchanges) {
  // all_of stops at the first missing answer, so no further keys are typed into the wrong screen.
  return std::all_of(exchanges.begin(), exchanges.end(), [&](const Exchange& exchange) {
    type(exchange.keys);
    return see(exchange.answer);
  });
}

bool DeskSession::reach_company_prompt() {
  return converse({{"", "Date....:"}, {"061594{Enter}", "Company ID"}});
}

bool DeskSession::sign_on(const std::string& company_id) {
  return reach_company_prompt() && converse({{company_id + "{Enter}", "QTA Main Menu"}});
}

bool DeskSession::sign_off() { return converse({{"{Esc}", "Company ID"}, {"{F10}", "exit=0"}}); }

void DeskSession::signal(int number) {
  // Number 0 would signal the test's own process group.
  if (process_ != 0) kill(process_, number);
  see("exit=");
}

}  // namespace qta::test
