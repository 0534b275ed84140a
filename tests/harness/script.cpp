/*
 * Writes steps down without running them. Each call but tolerate_any_course() appends to the
 * pending queue, from whose front a ScriptedConsole later takes them, and returns the script so
 * that calls can be chained.
 */
#include "tests/harness/script.h"

#include "tests/harness/key_names.h"
#include "tests/harness/script_steps.h"

namespace qta::test {

Script::Script() : steps_(std::make_unique<Steps>()) {}
// Defined here because the unique_ptr needs the complete Steps to delete it, and script.h only
// declares that type.
Script::~Script() = default;

Script& Script::type(std::string_view keys) {
  for (Key key : parse_keys(keys)) press(key);
  return *this;
}

Script& Script::press(Key key) {
  steps_->pending.push_back({.kind = Steps::Kind::key, .key = key});
  return *this;
}

Script& Script::type_ahead(std::string_view keys) {
  for (Key key : parse_keys(keys)) steps_->pending.push_back({.kind = Steps::Kind::key_ahead, .key = key});
  return *this;
}

Script& Script::see(std::string text, const char* file, int line) {
  steps_->pending.push_back({.kind = Steps::Kind::see, .text = std::move(text), .file = file, .line = line});
  return *this;
}

Script& Script::not_see(std::string text, const char* file, int line) {
  steps_->pending.push_back(
      {.kind = Steps::Kind::not_see, .text = std::move(text), .file = file, .line = line});
  return *this;
}

Script& Script::then(std::function<void()> action) {
  steps_->pending.push_back({.kind = Steps::Kind::action, .action = std::move(action)});
  return *this;
}

Script& Script::print() {
  steps_->pending.push_back({.kind = Steps::Kind::print});
  return *this;
}

Script& Script::hang_up() {
  steps_->pending.push_back({.kind = Steps::Kind::hang_up});
  return *this;
}

Script& Script::tolerate_any_course() {
  // A flag and not a step: it holds at once for the whole script, wherever it is called, until
  // finish() clears it.
  steps_->tolerant = true;
  return *this;
}

}  // namespace qta::test
