#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace qta::driver {

// A printer whose paper is the screen. Each full page is held in the page viewer until the user has read it.
class ScreenPage {
 public:
  static constexpr int lines_per_page = 66;
  static constexpr int columns_per_line = 132;

  explicit ScreenPage(Console& console) : console_(console) {}

  // False when the user pressed Esc in the viewer; the rest of the bytes is then dropped.
  [[nodiscard]] bool print(std::string_view bytes);
  // Shows the page, if anything is on it, and takes a new one. False when the user pressed Esc.
  bool end_page();
  // Throws the page away and gives the screen back.
  void discard();
  // Puts back what the page covers; the next line printed covers it again.
  void give_screen_back();

 private:
  struct Covered {
    ScreenImage image;
    Cursor cursor;
  };
  struct View {
    int top = 0;
    int left = 0;
  };

  bool take(char character);
  bool next_line();
  void clear();
  bool run_viewer();
  View moved(View view, Key pressed) const;
  void draw(View view);

  Console& console_;
  std::vector<std::string> lines_;  // up to the last line with anything on it
  int line_ = 0;
  int column_ = 0;
  int widest_ = 0;
  std::optional<Covered> covered_;
};

}  // namespace qta::driver
