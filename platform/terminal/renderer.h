#pragma once

#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/terminal/key_decoder.h"

namespace qta {

// Remembers what a terminal shows, and works out the bytes that make it show something else.
// It expects a terminal of at least 80 x 25 that does not wrap at the end of a row.
class Renderer {
 public:
  Renderer(TerminalDialect dialect, bool monochrome) : dialect_(dialect), monochrome_(monochrome) {}

  // Appends nothing when nothing that can be seen has changed.
  void render(const ScreenImage& image, Cursor cursor, std::string& output);
  // The terminal may show anything now: the next rendering clears it and draws every cell.
  void forget() { shown_.reset(); }

 private:
  struct Position {
    int row = 0;
    int column = 0;

    bool operator==(const Position&) const = default;
  };
  // What is unknown is sent when it is next needed.
  struct Shown {
    ScreenImage image;
    std::optional<Position> position;
    std::optional<TextAttribute> attribute;
    std::optional<CursorShape> shape;
  };

  void draw_cell(Position position, Cell cell, std::string& output);
  void move_to(Position position, std::string& output);
  void place_cursor(Cursor cursor, std::string& output);

  TerminalDialect dialect_;
  bool monochrome_;
  std::optional<Shown> shown_;
};

// What takes a terminal into the state that a Renderer expects, and what takes it out again.
std::string enter_screen_sequence(TerminalDialect dialect);
std::string leave_screen_sequence(TerminalDialect dialect);

}  // namespace qta
