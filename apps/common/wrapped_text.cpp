/*
 * Keeps a fixed-length text wrapped into rows while it is edited. Each change works on the text
 * without its fill characters: unwrapped() strips them, place() converts the cursor to match, and
 * lay_out() wraps the result again and puts the cursor back. Plain moves only change the cursor,
 * which move_to keeps within the text.
 */
#include "apps/common/wrapped_text.h"

#include <algorithm>

namespace qta {
namespace {

constexpr std::string_view word_breaks = " -";

bool is_break(char character) { return word_breaks.find(character) != std::string_view::npos; }
bool is_gap(char character) { return character == ' ' || character == WrappedText::fill; }

}  // namespace

WrappedText::WrappedText(std::string_view text, std::size_t width) : text_(text), width_(width) {
  lay_out(unwrapped(), 0);
}

void WrappedText::type(char character, bool insert) {
  std::string words = unwrapped();
  const std::size_t at = place();
  // A fill character stands for no character of the text, so there is nothing to type over.
  words.replace(at, insert || text_[cursor_] == fill ? 0 : 1, 1, character);
  lay_out(std::move(words), at + 1);
}

bool WrappedText::press(Key pressed) {
  const std::size_t column = cursor_ % width_;
  // With length 10 and width 5 the last position is 9 and the last row starts at 5.
  const std::size_t last_row_start = last() - last() % width_;
  switch (pressed) {
    case key::left: return cursor_ > 0 && move_to(cursor_ - 1);
    case key::right: return cursor_ < last() && move_to(cursor_ + 1);
    // Up from the first row goes to the last and Down from the last row to the first, in the same
    // column. If the last row is short, move_to stops at the end of the text.
    case key::up: return move_to(cursor_ >= width_ ? cursor_ - width_ : last_row_start + column);
    case key::down: return move_to(cursor_ < last_row_start ? cursor_ + width_ : column);
    case key::home: return move_to(cursor_ - column);
    case key::end: return move_to(cursor_ - column + width_ - 1);
    case key::f3:
    case key::ctrl_home: return move_to(0);
    case key::f4:
    case key::ctrl_end: return move_to(last());
    case key::ctrl_left: return move_to_word(-1);
    case key::ctrl_right: return move_to_word(1);
    case key::backspace:
      // Counting in the unwrapped text skips the fills, so at the start of a wrapped row this
      // deletes the last character before them.
      if (place() > 0) erase(place() - 1);
      return true;
    case key::del: erase(place()); return true;
    case key::f9: lay_out("", 0); return true;
    default: return true;
  }
}

std::string WrappedText::unwrapped() const {
  std::string words = text_;
  std::erase(words, fill);
  return words;
}

std::size_t WrappedText::place() const {
  const std::string_view before = std::string_view(text_).substr(0, cursor_);
  return cursor_ - std::count(before.begin(), before.end(), fill);
}

// The rows are wrapped from the top down, because each insertion shifts everything after it. With
// width 5 and length 10, "ab cdef" would split after "d": the gap is at 2, so two fills go in at 3
// and "cdef" starts the second row. A place after the gap moves by the same two.
void WrappedText::lay_out(std::string words, std::size_t place) {
  const std::size_t length = text_.size();
  words.resize(length, ' ');
  for (std::size_t next_row = width_; next_row < length; next_row += width_) {
    // A space or hyphen on either side of the row's end means that no word crosses it.
    if (is_break(words[next_row - 1]) || is_break(words[next_row])) continue;
    const std::size_t gap = words.find_last_of(word_breaks, next_row - 1);
    // A word that takes the whole row has to be cut.
    if (gap == std::string::npos || gap < next_row - width_) continue;
    const std::size_t fills = next_row - gap - 1;
    words.insert(gap + 1, fills, fill);
    if (place > gap) place += fills;
  }
  // The fills have made the text longer, so its end is cut back to the fixed length.
  words.resize(length);
  text_ = std::move(words);
  move_to(place);
}

void WrappedText::erase(std::size_t place) { lay_out(unwrapped().erase(place, 1), place); }

bool WrappedText::move_to(std::size_t position) {
  cursor_ = std::min(position, last());
  return true;
}

bool WrappedText::move_to_word(int step) {
  // A step back from 0 wraps round to beyond the end, which also ends the search.
  for (std::size_t position = cursor_ + step; position <= last(); position += step) {
    // A word starts at a character that follows a space or a fill. A hyphen is no gap, so a
    // hyphenated word on one row counts as one.
    if (!is_gap(text_[position]) && (position == 0 || is_gap(text_[position - 1]))) return move_to(position);
  }
  return false;
}

}  // namespace qta
