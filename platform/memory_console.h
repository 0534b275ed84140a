#pragma once

#include <string>

#include "platform/console.h"

namespace qta {

// Text in the colour of its background, as a password is typed.
constexpr bool is_invisible(TextAttribute attribute) { return (attribute & 0x0F) == (attribute >> 4 & 0x07); }

// A screen that nobody watches and a keyboard that nobody types on: a wait for a key hangs up.
// The other consoles build on it.
class MemoryConsole : public Console {
 public:
  explicit MemoryConsole(bool monochrome = false) : monochrome_(monochrome) {}

  const ScreenImage& image() const override { return image_; }
  void put(int row, int column, std::span<const Cell> cells) override { place(row, column, cells); }
  Cursor cursor() const override { return cursor_; }
  void set_cursor(Cursor cursor) override { cursor_ = cursor; }
  void bell() override { ++bells_; }
  bool monochrome() const override { return monochrome_; }

  Key wait_key() override;
  bool key_waiting() override { return false; }
  void discard_keys() override {}
  LockKeys lock_keys() override { return {}; }
  void release_terminal() override {}

  int bells() const { return bells_; }
  // All 80 columns of a row as a person sees them, in UTF-8: invisible cells are blanks.
  std::string visible_row(int row) const;

 protected:
  struct ColumnRange {
    int first = 0;
    int end = 0;
  };
  // Stores the cells that fall on the screen and says which columns they took.
  ColumnRange place(int row, int column, std::span<const Cell> cells);

 private:
  ScreenImage image_;
  Cursor cursor_;
  int bells_ = 0;
  bool monochrome_;
};

}  // namespace qta
