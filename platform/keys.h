#pragma once

#include <initializer_list>

namespace qta {

// A PC key: its character (code page 437), or 256 plus the scan code of a key that has none.
using Key = int;

namespace key {

inline constexpr Key ctrl_c = 3;
inline constexpr Key backspace = 8;
inline constexpr Key tab = 9;
inline constexpr Key ctrl_enter = 10;
inline constexpr Key enter = 13;
inline constexpr Key escape = 27;
inline constexpr Key ctrl_backspace = 127;

inline constexpr Key extended = 256;
inline constexpr Key shift_tab = 271;
inline constexpr Key home = 327;
inline constexpr Key up = 328;
inline constexpr Key page_up = 329;
inline constexpr Key left = 331;
inline constexpr Key right = 333;
inline constexpr Key end = 335;
inline constexpr Key down = 336;
inline constexpr Key page_down = 337;
inline constexpr Key insert = 338;
inline constexpr Key del = 339;
inline constexpr Key ctrl_left = 371;
inline constexpr Key ctrl_right = 372;
inline constexpr Key ctrl_end = 373;
inline constexpr Key ctrl_page_down = 374;
inline constexpr Key ctrl_home = 375;
inline constexpr Key ctrl_page_up = 388;

// Function keys 1 to 10.
constexpr Key function(int number) { return 314 + number; }
constexpr Key shift_function(int number) { return 339 + number; }
constexpr Key ctrl_function(int number) { return 349 + number; }
constexpr Key alt_function(int number) { return 359 + number; }

inline constexpr Key f1 = function(1), f2 = function(2), f3 = function(3), f4 = function(4), f5 = function(5),
                     f6 = function(6), f7 = function(7), f8 = function(8), f9 = function(9),
                     f10 = function(10);
inline constexpr Key shift_f10 = shift_function(10);
inline constexpr Key alt_f1 = alt_function(1);
inline constexpr Key alt_f6 = alt_function(6);

// Ctrl with a letter of either case, or with one of [ \ ] ^ _.
constexpr Key ctrl(char character) { return character & 0x1F; }

// Alt with a letter of either case or a digit; 0 for any other character.
constexpr Key alt(char character) {
  struct Row {
    const char* keys;
    int first_scan_code;
  };
  if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
  for (Row row : {Row{"QWERTYUIOP", 16}, Row{"ASDFGHJKL", 30}, Row{"ZXCVBNM", 44}, Row{"1234567890", 120}}) {
    for (int place = 0; row.keys[place] != '\0'; ++place) {
      if (row.keys[place] == character) return extended + row.first_scan_code + place;
    }
  }
  return 0;
}

}  // namespace key
}  // namespace qta
