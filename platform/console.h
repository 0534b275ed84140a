#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/keys.h"

namespace qta {

inline constexpr int screen_rows = 25;
inline constexpr int screen_columns = 80;

// A PC text attribute: bits 0-3 foreground, bits 4-6 background, bit 7 blink.
using TextAttribute = std::uint8_t;

struct Cell {
  char character = ' ';  // code page 437; every value is a glyph
  TextAttribute attribute = 0x07;

  bool operator==(const Cell&) const = default;
};

using ScreenRow = std::array<Cell, screen_columns>;
using ScreenImage = std::array<ScreenRow, screen_rows>;

enum class CursorShape { hidden, underline, block };

struct Cursor {
  int row = 0;
  int column = 0;
  CursorShape shape = CursorShape::underline;

  bool operator==(const Cursor&) const = default;
};

// Both are false where the console cannot tell.
struct LockKeys {
  bool caps_lock = false;
  bool num_lock = false;
};

// The 80 x 25 screen and the keyboard. Rows and columns count from 0, and whatever falls off the
// screen is dropped. Drawing is cheap: a terminal is brought up to date before each wait for a key,
// and otherwise about 30 times a second. It is taken over at the first drawing or wait.
class Console {
 public:
  virtual ~Console() = default;

  virtual const ScreenImage& image() const = 0;
  virtual void put(int row, int column, std::span<const Cell> cells) = 0;
  virtual Cursor cursor() const = 0;
  virtual void set_cursor(Cursor cursor) = 0;
  virtual void bell() = 0;
  virtual bool monochrome() const = 0;

  // Throws HangUp once the terminal is gone or the station has been told to end, and at every call after.
  virtual Key wait_key() = 0;
  virtual bool key_waiting() = 0;
  virtual void discard_keys() = 0;
  virtual LockKeys lock_keys() = 0;

  // Gives the terminal back in its normal state, as a child process or a parting message needs it.
  // The next drawing or wait takes it over again and redraws everything.
  virtual void release_terminal() = 0;

  void write(int row, int column, std::string_view text, TextAttribute attribute);
  // The corners are inclusive.
  void fill(int top, int left, int bottom, int right, Cell cell);
  void show(const ScreenImage& image);
  // Blanks the screen and puts the cursor, shown, at its top left.
  void clear();
};

}  // namespace qta
