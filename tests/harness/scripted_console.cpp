/*
 * Plays a script against the screen that the program draws. wait_key() drives it: it works off
 * looks, actions and other steps without a key until a key comes up, so each look sees the screen
 * as it is at that wait. A failed step empties the script and sets hung_up_, after which waits
 * throw HangUp. finish() settles what is left and resets both flags for the next run.
 */
#include "tests/harness/scripted_console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

#include "platform/endings.h"
#include "tests/harness/script_steps.h"

namespace qta::test {

std::string ScriptedConsole::screen() const {
  std::string text;
  for (int number = 0; number < screen_rows; ++number) text += row(number) + '\n';
  return text;
}

std::string ScriptedConsole::row(int number) const {
  std::string text = visible_row(number);
  // On a blank row the search gives npos, and npos + 1 is 0, so the whole row is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void ScriptedConsole::finish() {
  auto& pending = script_.steps_->pending;
  while (!pending.empty() && !pending.front().needs_a_wait()) take_step_without_key();
  // A look that failed just before has emptied the queue, so the test is not failed a second time
  // here.
  if (!pending.empty()) {
    fail("The program ended with " + std::to_string(pending.size()) + " steps of the script left");
  }
  // Both resets come last, because fail() reads tolerant and sets hung_up_.
  script_.steps_->tolerant = false;
  hung_up_ = false;
}

void ScriptedConsole::hang_up() {
  script_.steps_->pending.clear();
  hung_up_ = true;
}

Key ScriptedConsole::wait_key() {
  using Kind = Script::Steps::Kind;
  auto& steps = *script_.steps_;
  while (!hung_up_) {
    if (steps.pending.empty()) {
      fail("The program waits for a key after the last step of the script");
    } else if (steps.pending.front().kind == Kind::key || key_waiting()) {
      return steps.take().key;
    } else {
      take_step_without_key();
    }
  }
  throw HangUp{};
}

bool ScriptedConsole::key_waiting() {
  const auto& pending = script_.steps_->pending;
  return !hung_up_ && !pending.empty() && pending.front().kind == Script::Steps::Kind::key_ahead;
}

void ScriptedConsole::discard_keys() {
  while (key_waiting()) script_.steps_->pending.pop_front();
}

void ScriptedConsole::take_step_without_key() {
  using Kind = Script::Steps::Kind;
  // The step leaves the queue before it runs, since an action may add steps or clear the queue.
  const auto step = script_.steps_->take();
  if (step.kind == Kind::see && !shows(step.text)) {
    fail("Expected to see \"" + step.text + '"', step.file, step.line);
  } else if (step.kind == Kind::not_see && shows(step.text)) {
    fail("Expected not to see \"" + step.text + '"', step.file, step.line);
  } else if (step.kind == Kind::action) {
    run_action(step.action);
  } else if (step.kind == Kind::print) {
    std::fputs(picture().c_str(), stdout);
  } else if (step.kind == Kind::hang_up) {
    // Unlike hang_up(), this keeps the steps behind it, so finish() still takes looks that follow.
    hung_up_ = true;
  }
}

// The later steps stand aside meanwhile, so that those which the action adds come before them.
void ScriptedConsole::run_action(const std::function<void()>& action) {
  auto& pending = script_.steps_->pending;
  auto later = std::exchange(pending, {});
  const bool was_hung_up = hung_up_;
  action();
  // The action abandoned the script, so the later steps are dropped with it. If the line was
  // already down before, they are put back.
  if (hung_up_ && !was_hung_up) return;
  later.insert(later.begin(), pending.begin(), pending.end());
  pending = std::move(later);
}

bool ScriptedConsole::shows(const std::string& text) const {
  for (int number = 0; number < screen_rows; ++number) {
    if (visible_row(number).find(text) != std::string::npos) return true;
  }
  return false;
}

std::string ScriptedConsole::picture() const {
  const std::string edge = "  +" + std::string(screen_columns, '-') + "+\n";
  std::string text = edge;
  for (int number = 0; number < screen_rows; ++number) {
    text += (number < 10 ? " " : "") + std::to_string(number) + '|' + visible_row(number) + "|\n";
  }
  return text + edge + "  cursor at row " + std::to_string(cursor().row) + ", column " +
         std::to_string(cursor().column) + '\n';
}

void ScriptedConsole::fail(const std::string& reason, const char* file, int line) {
  // A tolerant script skips the report but still hangs up, which ends the run at its next wait.
  if (!script_.steps_->tolerant) ADD_FAILURE_AT(file, line) << reason << ":\n" << picture();
  hang_up();
}

}  // namespace qta::test
