#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace qta::test {

// What a person at the console does and sees, written down before the program runs:
//
//   station.script().see("Company ID").type("01{Enter}").see("QTA Main Menu").type("{Esc}{F10}");
//
// Steps are taken in order, each when the program next waits for a key. A step that fails, or a wait
// after the last step, fails the test with a picture of the screen and hangs up. Steps left over when
// the program has ended fail it too, except for looks, which then see the last screen.
class Script {
 public:
  Script();
  ~Script();

  // Characters as they stand, and named keys in braces: {Enter} {Esc} {Tab} {Backspace} {Up} {Down}
  // {Left} {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del} {F1}..{F10}, with Shift-, Ctrl- or Alt- in
  // front where the PC has such a key ({Shift-F10}, {Ctrl-Enter}, {Alt-N}). {Down*3} repeats.
  Script& type(std::string_view keys);
  Script& press(Key key);
  // Keys that key_waiting() reports and discard_keys() drops, as soon as the steps before are done.
  Script& type_ahead(std::string_view keys);

  // The text, in UTF-8, is (or is not) visible somewhere on one row.
  Script& see(std::string text, const char* file = __builtin_FILE(), int line = __builtin_LINE());
  Script& not_see(std::string text, const char* file = __builtin_FILE(), int line = __builtin_LINE());
  // Runs while the program waits: to look at the screen or the files, or to run a second station.
  // Steps that the action adds are taken next. After the last key it counts as a look.
  Script& then(std::function<void()> action);
  // Prints the screen; an aid while writing a test.
  Script& print();
  // The connection drops here.
  Script& hang_up();
  // Lets the program leave the script early or run past its end (which hangs up) without failing the
  // test. For runs that an injected fault may send anywhere.
  Script& tolerate_any_course();

 private:
  friend class ScriptedConsole;
  struct Steps;
  std::unique_ptr<Steps> steps_;
};

}  // namespace qta::test
