#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "addon/screens/screen_library.h"

namespace qta::addon {

enum class Ending { shown, chosen, entered, escaped, f2 };

struct Answer {
  Ending ending = Ending::shown;
  int value = 0;     // of the menu field that was taken
  std::string text;  // of an input screen, or of a field that is edited
};

// Draws a screen of any kind and takes keys until it is answered. A text screen takes none.
Answer runscreen(ScreenLibrary& screens, int number);

// These run a screen and give nothing after Esc. A screen of the wrong kind is an internal
// error, since a caller that asks until it is answered would never end.
std::optional<int> ask_choice(ScreenLibrary& screens, int number);
std::optional<std::string> ask_text(ScreenLibrary& screens, int number);

// Shows an input screen and edits `kept` in it. Nothing after Esc, or for a screen of another kind.
std::optional<std::string> getinput(ScreenLibrary& screens, int number, std::string_view kept);

}  // namespace qta::addon
