#pragma once

#include "platform/keys.h"

// What the screen services answer. Programs compare and store these numbers, so they are fixed.

namespace qta {

// What dsv_markup is asked to do.
enum class MarkupOperation {
  open_list = 0,
  choose_again = 1,
  close_list = 3,
  open_window = 4,
  write_text = 5,
  close_window = 6,
  read_key = 7,
  open_help = 8,
  nothing = 9,
  check_path = 10,
};

namespace window_error {
inline constexpr int already_open = 150;
inline constexpr int not_open = 151;
inline constexpr int cannot_open = 152;
inline constexpr int no_list = 153;  // no free list slot, or the window holds no list
inline constexpr int number_not_digits = 160;
inline constexpr int number_out_of_range = 199;
}  // namespace window_error

constexpr bool is_window_error(int result) {
  return result >= window_error::already_open && result <= window_error::number_out_of_range;
}

// A list answers with an item number (from 1), one of these, a key code above 255, or a window error.
namespace list_result {
inline constexpr int not_chosen = 0;  // the list was only drawn, or its definition was faulty
inline constexpr int escape = 201;    // also what reading a single key answers for Esc
inline constexpr int page_up = 202;
inline constexpr int page_down = 203;
}  // namespace list_result

namespace path_check {
inline constexpr int present = 0;
inline constexpr int invalid = 2;
inline constexpr int absent = 3;
}  // namespace path_check

namespace form_result {
inline constexpr int unchanged = 0;
inline constexpr int changed = 1;
inline constexpr int cancelled = 2;  // Esc, or left backwards
}  // namespace form_result

// The system-error screen shows these with 100 added.
namespace form_error {
inline constexpr int bad_value = 1;
inline constexpr int digit_expected = 4;
inline constexpr int unknown_field_type = 5;
inline constexpr int bad_field_length = 6;
inline constexpr int length_mismatch = 8;
inline constexpr int value_too_long = 9;
inline constexpr int bad_key_set = 10;
inline constexpr int variable_mismatch = 11;
inline constexpr int window_not_open = window_error::not_open;
}  // namespace form_error

struct FormResult {
  // A form_result or the code (above 255) of the key that ended input; a form_error when `failed`.
  int code = form_result::unchanged;
  // The system-error screen has been shown, and the variables hold their old values.
  bool failed = false;

  bool accepted() const { return !failed && code <= form_result::changed; }
  bool cancelled() const { return !failed && code == form_result::cancelled; }
  bool operator==(const FormResult&) const = default;
};

// Where input starts, and afterwards where and how it ended.
struct FormPlace {
  int field = 0;  // from 1; 0 is the first field
  Key key = 0;    // as typed: 13 Enter, 9 Tab, 27 Esc, 328 Up, 324 F10, ...
};

}  // namespace qta
