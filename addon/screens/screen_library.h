#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addon/screens/display.h"
#include "addon/screens/screen_record.h"
#include "platform/station.h"

namespace qta::addon {

inline constexpr int no_screen = 0;

// What the help viewer draws around a page. Without a frame a page brings its own.
struct HelpScreens {
  int frame = no_screen;
  int more_above = no_screen;
  int more_below = no_screen;
};

// A program's numbered screens, NAME.dat with the offset table NAME.idx, and the display they are
// shown on. A missing or damaged library is an internal error.
class ScreenLibrary {
 public:
  ScreenLibrary(Station& station, const std::string& name, HelpScreens help);

  Display& display() { return display_; }
  ScreenRecord load(int number);

  void draw(const ScreenRecord& screen);
  void showscreen(int number) { draw(load(number)); }
  // Shows an input screen with this text in its field.
  void showinput(int number, std::string_view text);
  // Writes behind every field of a menu screen that has this value.
  void putfield(int number, int value, std::string_view text);

  // Shows a "press a key" screen and waits, with the cursor out of the way.
  void wait_on(int number);
  // Pages through help, from this page if it is one, until Esc.
  void helpview(int page);

 private:
  Display display_;
  HelpScreens help_;
  std::vector<std::uint32_t> offsets_;
  FileHandle records_;
};

// Shows a file's name and the DOS error in fields 0 and 1 of a screen, and waits on another.
void show_file_error(ScreenLibrary& screens, int error_screen, int wait_screen, std::string_view name,
                     DosError error);

}  // namespace qta::addon
