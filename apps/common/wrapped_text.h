#pragma once

#include <string>
#include <string_view>

#include "platform/keys.h"

namespace qta {

// A text of fixed length in rows of one width, with a cursor. A word that would cross the end of a row is
// moved to the next by fill characters, which belong to the text; what is pushed beyond its end is lost.
class WrappedText {
 public:
  static constexpr char fill = '\xFF';

  // The text is wrapped afresh. Neither it nor the width may be empty.
  WrappedText(std::string_view text, std::size_t width);

  const std::string& text() const { return text_; }
  std::size_t cursor() const { return cursor_; }

  void type(char character, bool insert);
  // Moves, deletes or clears; other keys do nothing. False when there is nowhere to move to.
  [[nodiscard]] bool press(Key pressed);

 private:
  std::string unwrapped() const;
  // The cursor's place in the unwrapped text.
  std::size_t place() const;
  void lay_out(std::string words, std::size_t place);
  void erase(std::size_t place);
  bool move_to(std::size_t position);
  bool move_to_word(int step);
  std::size_t last() const { return text_.size() - 1; }

  std::string text_;
  std::size_t width_;
  std::size_t cursor_ = 0;
};

}  // namespace qta
