#pragma once

#include <algorithm>
#include <array>
#include <atomic>

#include "platform/console.h"

namespace qta {

// The screen as it passes from the program's thread to the painter's. Like video memory it has no lock:
// each cell is whole, and a picture that is caught half drawn is put right by the next.
class SharedScreen {
 public:
  // The columns from `first` up to `end` must lie on the screen.
  void store(int row, int first, int end, const Cell* cells) {
    std::atomic<Cell>* target = cells_[row].data();
    for (int column = first; column < end; ++column)
      target[column].store(*cells++, std::memory_order_relaxed);
  }

  void store(Cursor cursor) {
    row_.store(cursor.row, std::memory_order_relaxed);
    column_.store(cursor.column, std::memory_order_relaxed);
    shape_.store(cursor.shape, std::memory_order_relaxed);
  }

  void ring() { bell_ = true; }

  ScreenImage image() const {
    ScreenImage image;
    for (int row = 0; row < screen_rows; ++row)
      std::copy(cells_[row].begin(), cells_[row].end(), image[row].begin());
    return image;
  }

  Cursor cursor() const { return {row_, column_, shape_}; }
  bool take_bell() { return bell_.exchange(false); }

 private:
  std::array<std::array<std::atomic<Cell>, screen_columns>, screen_rows> cells_;
  std::atomic<int> row_ = 0;
  std::atomic<int> column_ = 0;
  std::atomic<CursorShape> shape_ = Cursor{}.shape;
  std::atomic<bool> bell_ = false;
};

}  // namespace qta
