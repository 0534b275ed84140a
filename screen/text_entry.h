#pragma once

#include <vector>

#include "screen/field_entry.h"

namespace qta {

// Left-to-right editing under a picture as long as the text: '9' takes a digit, 'a' a letter, 'x' any
// character, 'A' and 'X' the same in capitals. Every other character is a literal that the cursor skips.
class TextEntry : public FieldEntry {
 public:
  // The Ins key switches `insert_mode`.
  TextEntry(std::string_view text, std::string picture, bool& insert_mode);

  bool press(Key pressed) override;
  void clear() override;
  void restart(int position) override;
  std::string text() const override { return text_; }
  int cursor() const override { return places_.empty() ? 0 : places_[place_]; }

 private:
  bool at_last_place() const { return place_ + 1 == places_.size(); }
  // Where the positions of the cursor's picture character end.
  int end_of_run() const;
  bool type(Key pressed);
  bool move(Key pressed);
  void backspace();
  void delete_at_cursor();

  std::string text_;
  std::string picture_;
  bool& insert_mode_;
  std::vector<int> places_;  // the positions that take input
  std::size_t place_ = 0;
  // The cursor cannot pass the last place, so typing on would overwrite it unnoticed. It takes one
  // character and is then closed until the user goes back to it on purpose.
  bool last_place_free_ = true;
};

}  // namespace qta
