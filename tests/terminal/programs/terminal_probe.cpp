// Draws a sample screen, lists the codes of the keys that it gets, and does what certain letters ask.
// With an argument it talks through the standard streams instead.

#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/endings.h"
#include "platform/terminal/standard_streams.h"
#include "platform/terminal/terminal_console.h"

namespace {

using namespace qta;

void draw_sample(Console& console) {
  console.write(0, 0, "\xC9\xCD\xBB", 0x1E);
  // Codes in the data must show as glyphs; sent raw, the escape sequence would clear the screen.
  console.write(1, 0, "data \033[2J\a\r", 0x07);
  // Attribute 0x11 is blue on blue, so this text must not be seen.
  console.write(2, 0, "secret", 0x11);
  // Six letters from column 74 end in the last cell of an 80 by 25 screen, where a terminal could
  // wrap or scroll.
  console.write(24, 74, "corner", 0x70);
  console.set_cursor({3, 7, CursorShape::block});
}

// Silent work that lasts until a file appears.
void work(Console& console) {
  // No key is awaited between this drawing and the long wait, so it must reach the terminal
  // without one.
  console.write(5, 0, "Please Wait...", 0x07);
  while (access("go-on", F_OK) != 0) usleep(10'000);
  std::fclose(std::fopen("work-done", "w"));
}

void misbehave(Key key) {
  // Volatile keeps the compiler from foreseeing the overflow or the null pointer and dropping the
  // step.
  volatile int large = INT_MAX;
  int* volatile block = nullptr;
  switch (key) {
    case 'S': *block = 1; break;
    case 'A': std::abort();
    // exit() destroys none of main's locals, so the terminal must be restored without the
    // console's destructor.
    case 'X': std::exit(3);
    case 'T': throw std::runtime_error("nobody catches this");
    case 'U': large = large + 1; break;
    case 'H':
      block = new int[1];
      block[1] = 1;
      break;
  }
}

void use_console(Console& console, Streams& streams) {
  draw_sample(console);
  std::string codes = "keys:";
  for (Key key = console.wait_key(); key != 'q'; key = console.wait_key()) {
    codes += ' ' + std::to_string(key);
    console.write(4, 0, codes + '.', 0x07);
    if (key == 'w') work(console);
    if (key == 'k') raise(SIGTERM);
    if (key == 'l') {
      streams.write_output("Name? ");
      console.write(6, 0, "Hello " + streams.read_line().value_or("nobody"), 0x07);
    }
    misbehave(key);
  }
}

void use_streams(Streams& streams) {
  streams.catch_interrupts();
  streams.write_output("\x9C\033[2J?\n");
  streams.write_output("line=" + streams.read_line().value_or("none") + '\n');
  while (const auto key = streams.read_key()) streams.write_output("key=" + std::to_string(*key) + '\n');
  streams.write_output(streams.interrupted() ? "interrupted\n" : "ended\n");
}

}  // namespace

int main(int argc, char**) {
  try {
    const auto console = make_terminal_console(false);
    const auto streams = make_standard_streams(*console);
    argc > 1 ? use_streams(*streams) : use_console(*console, *streams);
    return 0;
  } catch (const HangUp&) {
    // The console and the streams live in the try block, so they are already destroyed when this
    // file appears.
    std::fclose(std::fopen("unwound", "w"));
    return 129;
  } catch (const StationExit& ending) {
    std::fputs(ending.message.c_str(), stderr);
    return ending.code;
  }
}
