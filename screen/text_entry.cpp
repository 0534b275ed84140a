/*
 * Edits a text held to a picture of the same length. The constructor lists the positions that take
 * input, and the cursor is an index into that list, which is how it skips literals. Inserting and
 * deleting shift characters only within a run of equal picture characters, so literals and
 * neighbouring groups stay in place. A key that is not used makes press return false.
 */
#include "screen/text_entry.h"

#include <algorithm>

#include "support/text.h"

namespace qta {
namespace {

bool takes_input(char picture) { return std::string_view("9AaXx").find(picture) != std::string_view::npos; }

// The two brackets are reserved, because what is typed may later become part of a mark-up text.
bool is_typable(Key pressed) { return pressed >= ' ' && pressed <= 0x7F && pressed != '[' && pressed != '<'; }

bool accepts(char picture, Key pressed) {
  if (picture == '9') return is_digit(pressed);
  return capital(picture) == 'A' ? is_letter(pressed) : is_typable(pressed);
}

}  // namespace

// text_ is declared before picture_, so the picture's size is read before the picture is moved
// away.
TextEntry::TextEntry(std::string_view text, std::string picture, bool& insert_mode)
    : text_(padded(text, picture.size())), picture_(std::move(picture)), insert_mode_(insert_mode) {
  for (int position = 0; position < std::ssize(picture_); ++position) {
    if (takes_input(picture_[position])) {
      places_.push_back(position);
    } else {
      text_[position] = picture_[position];
    }
  }
}

bool TextEntry::press(Key pressed) {
  if (places_.empty()) return false;
  if (pressed == key::insert) {
    insert_mode_ = !insert_mode_;
  } else if (pressed == key::backspace) {
    backspace();
  } else if (pressed == key::del) {
    delete_at_cursor();
  } else {
    return pressed < key::extended ? type(pressed) : move(pressed);
  }
  return true;
}

void TextEntry::clear() {
  for (int position : places_) text_[position] = ' ';
  restart(1);
}

void TextEntry::restart(int position) {
  // `position` counts from 1. One that holds a literal or lies outside the picture leads to the
  // first input place.
  const auto found = std::find(places_.begin(), places_.end(), position - 1);
  place_ = found == places_.end() ? 0 : found - places_.begin();
  last_place_free_ = true;
}

// In "99/99" the run at the cursor's position 0 ends at 2; a run that reaches the end of the
// picture ends at its size.
int TextEntry::end_of_run() const {
  return static_cast<int>(
      std::min(picture_.find_first_not_of(picture_[cursor()], cursor()), picture_.size()));
}

bool TextEntry::type(Key pressed) {
  const char picture = picture_[cursor()];
  if (!accepts(picture, pressed) || (at_last_place() && !last_place_free_)) return false;

  // The last character of the run drops out: typing 9 at the start of "123" under "999" gives
  // "912".
  if (insert_mode_) std::shift_right(text_.begin() + cursor(), text_.begin() + end_of_run(), 1);
  const char character = static_cast<char>(pressed);
  text_[cursor()] = is_capital(picture) ? capital(character) : character;
  last_place_free_ = !at_last_place();
  if (!at_last_place()) ++place_;
  return true;
}

bool TextEntry::move(Key pressed) {
  if (pressed == key::left && place_ > 0) {
    --place_;
  } else if (pressed == key::right && !at_last_place()) {
    ++place_;
  } else if (pressed == field_start_key) {
    place_ = 0;
  } else if (pressed == field_end_key) {
    place_ = places_.size() - 1;
    last_place_free_ = true;
  } else {
    return false;
  }
  return true;
}

void TextEntry::backspace() {
  // After the last place is filled the cursor stays on it, so Backspace must remove that
  // character, not the one before.
  const bool on_last_character = at_last_place() && text_[cursor()] != ' ';
  if (!on_last_character && place_ > 0) --place_;
  delete_at_cursor();
}

void TextEntry::delete_at_cursor() {
  const int end = end_of_run();
  std::shift_left(text_.begin() + cursor(), text_.begin() + end, 1);
  text_[end - 1] = ' ';
  // The shift has just blanked the last place, so it may be typed into again.
  if (end - 1 == places_.back()) last_place_free_ = true;
}

}  // namespace qta
